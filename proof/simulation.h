// Simulation of the circuit on machine words, 64 runs at once: the run of chosen free
// values as a trace, and random runs from the initial state that look for cheap witnesses
// of many questions at once.
#pragma once

#include <cstdint>
#include <vector>

#include "proof/aig.h"
#include "proof/trace.h"

class sequential_circuit;

class word_simulator {
public:
    explicit word_simulator(const sequential_circuit& circuit);

    // Every run back to the initial state.
    void restart();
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

// The run from the initial state under the free values of each step.
trace run_of(const sequential_circuit& circuit, const std::vector<std::vector<bool>>& free_values);

// A wanted (output, value) pair: does some reachable transition give the output the value?
struct output_value {
    int output;
    bool value;
};

// Random runs from the initial state, 64 at a time, until every pair has been met or the
// budget is spent. Returns the free values of the runs that met a pair first, each cut
// after the last step at which it did; a pair met by a run already kept is credited to
// that run, so that few runs cover many pairs.
std::vector<std::vector<std::vector<bool>>>
random_witnesses(const sequential_circuit& circuit, const std::vector<output_value>& wanted,
                 std::uint64_t seed);
