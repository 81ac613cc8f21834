// The check every trace passes before it is reported: a plain simulation of the model's own
// equations (the decision diagrams, not the graph the solver saw) from the initial state
// under the trace's free values must give the trace's registers and outputs at every step.
#pragma once

class b_automaton;
struct trace;

// Throws proof_internal_error, saying where, unless the trace is a run of the model from
// its initial state whose last step gives output `output` the value `value`.
void replay_trace(b_automaton& automaton, const trace& run, int output, bool value);
