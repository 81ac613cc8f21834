// Verdicts of the checks found by brute force: every reachable state of a netlist, every
// input valuation, plain booleans. Simple enough to trust at a glance.
#pragma once

#include <list>
#include <set>
#include <string>

#include "check/check_run.h"
#include "random_netlist.h"

unsigned initial_state(const netlist& circuit);

// The initial state and every state that some path of transitions leads to.
std::set<unsigned> reachable_states(const netlist& circuit);

using check_function = int (*)(std::string, b_automaton*, std::list<std::string>, int, check_run*);

// One forward check: about transitions whose output has `value`, in every one of them
// (always-check) or in some one (exists-check).
struct forward_check {
    const char* name;
    check_function run;
    bool value;
    bool exists;
};

extern const forward_check forward_checks[4];

// The verdict the forward check must give on output j.
int expected_verdict(const netlist& circuit, int j, const forward_check& check);
// The states a forward check queues: the successors, through transitions that are no
// finding, of the initial state and of the states queued. A finding ends its path.
std::set<unsigned> expected_covered_states(const netlist& circuit, int j,
                                           const forward_check& check);
// 1 when output j is false on every reachable transition.
int expected_backward_verdict(const netlist& circuit, int j);

// Runs the four forward checks and the backward check on every output of the automaton
// built from the netlist, and compares them with the brute-force answers.
void expect_checks_agree_with_simulation(const netlist& circuit, b_automaton* automaton);
