// The functions of a model's signals over its registers and inputs alone, for the checks
// that step a set of states as a whole (backward, and the states reached by reset).
#pragma once

#include <map>
#include <vector>

#include "bdd/handle.h"

class b_automaton;

// The functions of the signals that equations define, over registers, inputs and undefined
// signals only: each is its equation with the signals it reads replaced by their own
// functions, made once, in dependency order. Only the cones of the wanted signals are made.
std::map<long, bdd> expanded_functions(b_automaton* automaton, const std::vector<long>& wanted);
