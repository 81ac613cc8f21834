// The order in which a model's equations can be evaluated one after the other: each after
// the equations of the signals it reads. Shared by the circuit builder and the replay.
#pragma once

#include <vector>

class b_automaton;

// Every variable that has an equation, registers excepted (a register holds the state),
// after the variables its equation reads. Throws proof_internal_error on a loop, which a
// loaded model never has.
std::vector<long> equation_order(const b_automaton& automaton);

// The variables without an equation that are free in every step, in increasing order:
// every input, and every other signal without equation that is no register and that an
// equation reads or that is a next-state signal or an output. (A local that nothing reads
// cannot change a run; the front end declares such names, from comments for example.)
std::vector<long> free_variables(const b_automaton& automaton);
