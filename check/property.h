// Where the checks find the property output among the model's variables.
#pragma once

class b_automaton;

// The variable index of output `index` by its place in the layout, or -1 when the automaton
// has no such output. The place, not the name, is what counts: a model that uses one name
// in several roles keeps the name for its register or input and gives the output its own
// variable.
long output_variable_index(const b_automaton& automaton, int index);
