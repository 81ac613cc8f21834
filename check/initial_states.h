// The initial states of an automaton whose registers may start free or that starts from
// reset, for the checks that explore from them: every combination of the free registers'
// values is an initial state.
#pragma once

#include <cstddef>
#include <vector>

#include "bdd/bdd.h"

class b_automaton;

// The states the checks start from: the initial states or, when the model starts from
// reset, the states its reset steps reach from them, whatever the inputs.
bdd initial_state_set(b_automaton& automaton);

// Each initial state as a cube over every register, the free registers taking every
// combination of values; false, with `states` left unspecified, when there are more than
// `limit` of them.
bool enumerate_initial_states(b_automaton& automaton, std::size_t limit, std::vector<bdd>& states);

// Ends the check (status 1) with a message on the standard error stream: the initial
// states of the free registers do not fit in `limit` successor cases.
[[noreturn]] void stop_on_free_registers(int free_registers, std::size_t limit);

// The same when the states after reset are more than `limit`.
[[noreturn]] void stop_on_reset_states(std::size_t limit);
