// Random gate-level circuits for cross-checking the checks: the same netlist is entered
// into a test_model as equations and simulated here with plain booleans.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "test_model.h"

enum class gate_kind { and_gate, or_gate, xor_gate, nand_gate, and_not_gate, not_gate };

// A signal of the netlist computed from two earlier signals (numbers as in netlist below).
struct gate {
    gate_kind kind;
    int left;
    int right;
};

// Signals are numbered: registers, then inputs, then locals in order; next-state signals
// and outputs are gates over registers, inputs and locals.
struct netlist {
    int registers = 0;
    int inputs = 0;
    std::vector<int> initial_values;
    std::vector<gate> locals;
    std::vector<gate> next_states;
    std::vector<gate> outputs;
};

// The draws of the random generators, from one seed.
class netlist_draws {
public:
    explicit netlist_draws(std::uint32_t seed) : random_(seed) {}
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // A random gate over signals 0 to signals - 1.
    gate random_gate(int signals);
    // Registers, inputs, their initial values and locals, as many as drawn in the ranges
    // given; the next states and outputs are left to the caller.
    netlist first_signals(std::pair<int, int> registers, std::pair<int, int> inputs,
                          std::pair<int, int> locals);

private:
    std::mt19937 random_;
};

// 1 to 4 registers, 1 to 3 inputs, up to 8 locals, 1 to 3 outputs.
netlist random_netlist(std::uint32_t seed);

// The model of the netlist: registers rK fed by nK, inputs iJ, locals gJJ, outputs oJ.
std::unique_ptr<test_model> build_model(const netlist& circuit);

// One explicit step: the next state (bit k for register k) and the value of each output.
struct step_result {
    unsigned next_state;
    std::vector<bool> outputs;
};
step_result simulate_step(const netlist& circuit, unsigned state, unsigned inputs);
