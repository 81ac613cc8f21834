// Exploration reads no invariant constraints: a model that has some is refused.
#pragma once

class b_automaton;

// Ends the check (status 1) with a message on the standard error stream when the model has
// invariant constraints; returns otherwise.
void refuse_constraints(const b_automaton& automaton);
