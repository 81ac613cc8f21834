// The check every trace passes before it is reported: a plain simulation of the model's own
// equations (the decision diagrams, not the graph the solver saw) from the initial state
// under the trace's free values must give the trace's registers and outputs at every step.
// An output without equation has no value: what a trace holds for it is not read.
#pragma once

#include <vector>

class b_automaton;
struct trace;

class trace_replayer {
public:
    // Orders the model's equations once for every replay to come.
    explicit trace_replayer(b_automaton& automaton);

    // Throws proof_internal_error, saying where, unless the trace is a run of the model
    // from its initial state.
    void replay(const trace& run) const;
    // The same, and its last step must give output `output` the value `value`.
    void replay(const trace& run, int output, bool value) const;
    // Only the last step's value, for a trace cut from a run already replayed.
    void check_last_step(const trace& run, int output, bool value) const;

private:
    b_automaton& automaton_;
    std::vector<long> order_;
    std::vector<long> free_variables_;
    std::vector<bool> output_has_value_;
};

// One replay with its own replayer.
void replay_trace(b_automaton& automaton, const trace& run, int output, bool value);
