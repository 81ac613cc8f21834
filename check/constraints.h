// Exploration reads no invariant constraints: a model that has some is refused.
#pragma once

class b_automaton;

// Stops the check (check_stopped, with the message the user sees) when the model has
// invariant constraints; returns otherwise.
void refuse_constraints(const b_automaton& automaton);
