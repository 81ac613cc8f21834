// The order in which a model's equations can be evaluated one after the other: each after
// the equations of the signals it reads. Shared by the circuit builder and the replay.
#pragma once

#include <vector>

class b_automaton;

// Every variable that has an equation, registers excepted (a register holds the state),
// after the variables its equation reads. Throws proof_internal_error on a loop, which a
// loaded model never has.
std::vector<long> equation_order(const b_automaton& automaton);

// Whether a logic function (an equation of the forest) defines the variable.
bool has_equation(const b_automaton& automaton, long variable);

// The variables without an equation that are free in every step, in increasing order:
// every input, every next-state signal without equation (its register takes any value
// after the initial state), and every other signal without equation that an equation
// reads. An output without equation is free only where an equation reads it: as an output
// it never has a value. (A local that nothing reads cannot change a run; the front end
// declares such names, from comments for example.)
std::vector<long> free_variables(const b_automaton& automaton);
