// Simulation of the circuit on machine words, 64 runs at once: the run of chosen free
// values as a trace, and random runs from the initial state that look for cheap witnesses
// of many questions at once.
#pragma once

#include <cstdint>
#include <vector>

#include "proof/aig.h"
#include "proof/trace.h"

class sequential_circuit;

// What makes one run: the registers' values at step 0, by register number (only those of
// the registers that start free are read: the others take their initial values), and the
// free signals' values at each step.
struct run_choices {
    std::vector<bool> start;
    std::vector<std::vector<bool>> free_values;
};

class word_simulator {
public:
    explicit word_simulator(const sequential_circuit& circuit);

    // Every run back to the initial state; the registers that start free start at 0.
    void restart();
    // The value at the start of each run of a register that starts free.
    void set_register(std::size_t k, std::uint64_t runs);
    void set_free_signal(std::size_t signal, std::uint64_t runs);
    // Evaluates the graph for the current registers and free signals.
    void evaluate();
    std::uint64_t value(aig_literal literal) const;
    // The registers take their next values (after evaluate()).
    void step();

private:
    const sequential_circuit& circuit_;
    std::vector<std::uint64_t> values_;
    std::vector<std::uint64_t> next_;
};

// The run from the chosen start under the free values of each step, up to the first step
// where a constraint does not hold.
trace run_from(const sequential_circuit& circuit, const run_choices& choices);
// The same with every register that starts free at 0.
trace run_of(const sequential_circuit& circuit, const std::vector<std::vector<bool>>& free_values);

// A wanted (output, value) pair: does some reachable transition give the output the value?
struct output_value {
    int output;
    bool value;
};

// Random runs from random initial states, 64 at a time, until every pair has been met or
// the budget is spent. Returns the runs that met a pair first, each cut after the last
// step at which it did; a pair met by a run already kept is credited to that run, so that
// few runs cover many pairs.
std::vector<run_choices> random_witnesses(const sequential_circuit& circuit,
                                          const std::vector<output_value>& wanted,
                                          std::uint64_t seed);
