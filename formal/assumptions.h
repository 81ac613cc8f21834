// Whether a design's assumptions leave it any run at all: assumptions that no initial
// state keeps would make every assertion hold for want of a run.
#pragma once

class b_automaton;

inline constexpr const char* contradicting_assumptions_message =
    "no initial state keeps the assumptions: every run breaks one from step 0";

// True when some initial state, with some input, keeps every invariant constraint of the
// automaton (always true without constraints).
bool assumptions_hold_at_start(b_automaton& automaton);
