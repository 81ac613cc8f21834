// The circuit unrolled step by step on one solver, each step's logic encoded only where a
// question reads it. Registers at step 0 are the initial values (or fresh variables for the
// registers that start free), or all fresh for an unrolling from any state; free signals
// get a fresh variable per step. Bounded model checking and k-induction share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "proof/aig.h"
#include "proof/simulation.h"

class sat_solver;
class sequential_circuit;

class unrolling {
public:
    enum class start { initial_state, any_state };

    unrolling(const sequential_circuit& circuit, sat_solver& solver, start from);

    // The solver literal of the graph literal at step t, encoding what it needs.
    int literal_at(aig_literal literal, std::size_t t);
    // The literal that the constraints held at every step from 0 to t.
    int constraints_held_until(std::size_t t);
    // A variable of the solver that no step uses.
    int fresh_variable() { return next_variable_++; }
    // The value of the node at step t in the solver's last model; false when not encoded.
    bool model_value(std::uint32_t node, std::size_t t) const;
    // The registers' values at step 0 and the free signals' at steps 0 to steps - 1, from
    // the solver's last model.
    run_choices run_found(std::size_t steps) const;

private:
    static constexpr int true_variable = 1;

    int& slot(std::uint32_t node, std::size_t t);
    int node_at(std::uint32_t root, std::size_t root_step);

    const sequential_circuit& circuit_;
    sat_solver& solver_;
    start from_;
    int next_variable_ = 2;
    std::vector<std::vector<int>> steps_; // steps_[t][node]: solver literal, 0 when not encoded
    std::vector<int> held_;               // by step: constraints_held_until
};
