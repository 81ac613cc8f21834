// Random gate-level circuits for cross-checking the checks: the same netlist is entered
// into a test_model as equations and simulated here with plain booleans. A circuit may
// leave registers without initial value and signals without definition (no .names block):
// such a register starts at either value; such a local is free at every step, a register
// fed by such a signal takes any value after each step, and such an output has no value.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "test_model.h"

// undefined: no .names block defines the signal.
enum class gate_kind { and_gate, or_gate, xor_gate, nand_gate, and_not_gate, not_gate, undefined };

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
    std::vector<int> initial_values; // 0, 1, or 2 when the register starts free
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

// What the draws may leave open, besides the circuit they draw for the seed alone.
struct netlist_gaps {
    bool free_initial_values = false; // registers without initial value
    bool missing_definitions = false; // locals, next-state signals and outputs without one
};

// 1 to 4 registers, 1 to 3 inputs, up to 8 locals, 1 to 3 outputs. The gaps asked for are
// drawn after the rest: a seed gives the same gates with or without them.
netlist random_netlist(std::uint32_t seed, netlist_gaps gaps = {});

// Whether the circuit leaves a register without initial value or a signal without
// definition.
bool has_gaps(const netlist& circuit);

// The model of the netlist: registers rK fed by nK, inputs iJ, locals gJJ, outputs oJ.
std::unique_ptr<test_model> build_model(const netlist& circuit);

// The model of the netlist as BLIF text, for the programs that read files. A free register
// is written with the initial value 2, which the standard reader reads.
std::string blif_text(const netlist& circuit);

// The values that a step chooses freely, one bit each: the inputs, then the locals without
// definition in their order.
int free_value_count(const netlist& circuit);
// The registers whose next-state signal has no definition, bit k for register k.
unsigned open_registers(const netlist& circuit);
// Every initial state: each combination of the free registers' values.
std::vector<unsigned> initial_states(const netlist& circuit);

// One explicit step: the next state (bit k for register k; 0 for the open registers, which
// take any value) and each output's value: 0, 1, or 2 when it has no definition.
struct step_result {
    unsigned next_state;
    std::vector<int> outputs;
};
step_result simulate_step(const netlist& circuit, unsigned state, unsigned free_values);
