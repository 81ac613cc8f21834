// The outputs of one explicit step of the exhaustive checks, as written on their path lines.
#pragma once

#include <list>
#include <string>

#include "bdd/handle.h"

class bddpp_manager;

// The conjunction of the variables named in output_names that hold 1 in values (a literal
// vector of the manager), or the constant false when none of them does.
bdd internal_b_automaton_filtre_sorties(bddpp_manager* manager, const int* values,
                                        const std::list<std::string>& output_names);
