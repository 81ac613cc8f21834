// What the batch command says before its checks about signals that no .names block
// defines: such an output never has a value, and a register fed by such a signal takes any
// value after the initial state. One line per signal, for the standard error stream.
#pragma once

#include <string>
#include <vector>

class b_automaton;

// The warnings for the outputs checked (indices, in the order asked) and for every
// register, each a line without its line end.
std::vector<std::string> missing_definition_warnings(b_automaton& automaton,
                                                     const std::vector<int>& outputs);
