// The seven property checks on one output of a loaded automaton. Each writes its report
// into rst_name and returns 1 when the property holds in its sense, 0 otherwise; when run
// is given it also receives the report's summary figures and progress calls.
#pragma once

#include <list>
#include <string>

#include "check/check_run.h"

class b_automaton;
class bdd;
class bddpp_manager;

// Forward symbolic checks: breadth first over the reachable state sets.
int check_always_true_property(std::string rst_name, b_automaton* automaton,
                               std::list<std::string> output_names, int index,
                               check_run* run = nullptr);
int check_always_false_property(std::string rst_name, b_automaton* automaton,
                                std::list<std::string> output_names, int index,
                                check_run* run = nullptr);
int check_exists_true_property(std::string rst_name, b_automaton* automaton,
                               std::list<std::string> output_names, int index,
                               check_run* run = nullptr);
int check_exists_false_property(std::string rst_name, b_automaton* automaton,
                                std::list<std::string> output_names, int index,
                                check_run* run = nullptr);

// Exhaustive explicit-state checks: every simple path from the initial state.
int check_exh_exists_true_property(std::string rst_name, b_automaton* automaton,
                                   std::list<std::string> output_names, int index,
                                   check_run* run = nullptr);
int check_exh_exists_false_property(std::string rst_name, b_automaton* automaton,
                                    std::list<std::string> output_names, int index,
                                    check_run* run = nullptr);

// Backward check: grows the set of states that can reach the property until it stops
// growing or meets the initial state.
int check_backward_always_false_property(std::string rst_name, b_automaton* automaton,
                                         std::list<std::string> output_names, int index,
                                         check_run* run = nullptr);

// 1 when the set meets the initial states, else 0.
int check_backward_initial_state(bddpp_manager* manager, const bdd& initial_state, const bdd& set);
