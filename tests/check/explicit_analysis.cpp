// Brute-force verdicts of the checks over every reachable state and free value.
#include "explicit_analysis.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "check/checks.h"

namespace {

unsigned free_valuations(const netlist& circuit) {
    return 1U << free_value_count(circuit);
}

// A state as exploration holds it: register values, and the open registers (whose values
// are 0 there).
using held_state = std::pair<unsigned, unsigned>;

// Breadth first from the initial states through the transitions that do not end the
// path; returns the states entered by some transition.
std::set<held_state> successors_closure(const netlist& circuit,
                                        const std::function<bool(const step_result&)>& ends_path) {
    const unsigned open = open_registers(circuit);
    std::set<held_state> entered;
    std::deque<held_state> queue;
    for (unsigned state : initial_states(circuit)) {
        queue.emplace_back(state, 0U);
    }
    while (!queue.empty()) {
        const auto [values, open_now] = queue.front();
        queue.pop_front();
        for (unsigned state : completions(values, open_now)) {
            for (unsigned free = 0; free < free_valuations(circuit); ++free) {
                const step_result step = simulate_step(circuit, state, free);
                const held_state next(step.next_state, open);
                if (!ends_path(step) && entered.insert(next).second) {
                    queue.push_back(next);
                }
            }
        }
    }
    return entered;
}

// Whether a finding of the check: the output has the value (exists-check) or has not
// (always-check; an output without value never has it).
bool is_finding(const step_result& step, int j, const forward_check& check) {
    return (step.outputs[j] == static_cast<int>(check.value)) == check.exists;
}

} // namespace

const forward_check forward_checks[4] = {
    {"always true", check_always_true_property, true, false},
    {"always false", check_always_false_property, false, false},
    {"exists true", check_exists_true_property, true, true},
    {"exists false", check_exists_false_property, false, true},
};

std::vector<unsigned> completions(unsigned values, unsigned open) {
    std::vector<unsigned> states;
    // Every subset of the open bits, the empty one first.
    unsigned subset = 0;
    do {
        states.push_back(values | subset);
        subset = (subset - open) & open;
    } while (subset != 0);
    return states;
}

std::set<unsigned> reachable_states(const netlist& circuit) {
    std::set<unsigned> states;
    const std::vector<unsigned> initial = initial_states(circuit);
    states.insert(initial.begin(), initial.end());
    for (const auto& [values, open] :
         successors_closure(circuit, [](const step_result&) { return false; })) {
        for (unsigned state : completions(values, open)) {
            states.insert(state);
        }
    }
    return states;
}

int expected_verdict(const netlist& circuit, int j, const forward_check& check) {
    for (unsigned state : reachable_states(circuit)) {
        for (unsigned free = 0; free < free_valuations(circuit); ++free) {
            if (is_finding(simulate_step(circuit, state, free), j, check)) {
                return check.exists ? 1 : 0;
            }
        }
    }
    return check.exists ? 0 : 1;
}

long expected_covered_states(const netlist& circuit, int j, const forward_check& check) {
    return static_cast<long>(successors_closure(circuit, [&](const step_result& step) {
                                 return is_finding(step, j, check);
                             }).size());
}

int expected_backward_verdict(const netlist& circuit, int j) {
    return expected_verdict(circuit, j, forward_checks[1]);
}

void expect_checks_agree_with_simulation(const netlist& circuit, b_automaton* automaton) {
    for (int j = 0; j < static_cast<int>(circuit.outputs.size()); ++j) {
        SCOPED_TRACE("output " + automaton->nom_output(j));
        for (const forward_check& check : forward_checks) {
            SCOPED_TRACE(check.name);
            check_run run;
            const int verdict = check.run("/dev/null", automaton, {}, j, &run);
            EXPECT_EQ(verdict, expected_verdict(circuit, j, check));
            EXPECT_EQ(run.states, expected_covered_states(circuit, j, check));
            EXPECT_EQ(run.findings > 0, verdict == (check.exists ? 1 : 0));
        }
        EXPECT_EQ(check_backward_always_false_property("/dev/null", automaton, {}, j),
                  expected_backward_verdict(circuit, j))
            << "backward";
    }
}
