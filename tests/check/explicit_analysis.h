// Verdicts of the checks found by brute force: every reachable state of a netlist, every
// free value of a step, plain booleans. Simple enough to trust at a glance.
//
// Exploration holds a state as register values with some registers left open: a register
// whose next-state signal has no definition is open after every step. So a state here is
// a pair (values, open registers), and a step from it is a step from each of its
// completions. The initial states are full states, one per combination of free registers.
#pragma once

#include <list>
#include <set>
#include <string>
#include <utility>

#include "check/check_run.h"
#include "random_netlist.h"

// The initial states and every full state that some path of transitions leads to.
std::set<unsigned> reachable_states(const netlist& circuit);

// Every full state that the values of a state stand for, the open registers taking both
// values.
std::vector<unsigned> completions(unsigned values, unsigned open);

using check_function = int (*)(std::string, b_automaton*, std::list<std::string>, int, check_run*);

// One forward check: about transitions whose output has `value`, in every one of them
// (always-check) or in some one (exists-check). An output without definition has no value:
// every transition is a bad case of an always-check and a good case of no exists-check.
struct forward_check {
    const char* name;
    check_function run;
    bool value;
    bool exists;
};

extern const forward_check forward_checks[4];

// The verdict the forward check must give on output j.
int expected_verdict(const netlist& circuit, int j, const forward_check& check);
// The number of states a forward check queues: the successors, through transitions that
// are no finding, of the initial states and of the states queued. A finding ends its path.
long expected_covered_states(const netlist& circuit, int j, const forward_check& check);
// 1 when output j is false on every reachable transition (the verdict of always-false).
int expected_backward_verdict(const netlist& circuit, int j);

// Runs the four forward checks and the backward check on every output of the automaton
// built from the netlist, and compares them with the brute-force answers.
void expect_checks_agree_with_simulation(const netlist& circuit, b_automaton* automaton);
