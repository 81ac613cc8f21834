// Brute-force verdicts of the checks over every reachable state and input valuation.
#include "explicit_analysis.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "check/checks.h"

namespace {

unsigned input_valuations(const netlist& circuit) {
    return 1U << circuit.inputs;
}

// Breadth first from the initial state through the transitions that do not end the path;
// returns the states entered by some transition.
std::set<unsigned> successors_closure(const netlist& circuit,
                                      const std::function<bool(const step_result&)>& ends_path) {
    std::set<unsigned> entered;
    std::deque<unsigned> queue{initial_state(circuit)};
    while (!queue.empty()) {
        const unsigned state = queue.front();
        queue.pop_front();
        for (unsigned inputs = 0; inputs < input_valuations(circuit); ++inputs) {
            const step_result step = simulate_step(circuit, state, inputs);
            if (!ends_path(step) && entered.insert(step.next_state).second) {
                queue.push_back(step.next_state);
            }
        }
    }
    return entered;
}

// Whether output j has `value` on some reachable transition.
bool some_transition_has(const netlist& circuit, int j, bool value) {
    for (unsigned state : reachable_states(circuit)) {
        for (unsigned inputs = 0; inputs < input_valuations(circuit); ++inputs) {
            if (simulate_step(circuit, state, inputs).outputs[j] == value) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

const forward_check forward_checks[4] = {
    {"always true", check_always_true_property, true, false},
    {"always false", check_always_false_property, false, false},
    {"exists true", check_exists_true_property, true, true},
    {"exists false", check_exists_false_property, false, true},
};

unsigned initial_state(const netlist& circuit) {
    unsigned state = 0;
    for (int k = 0; k < circuit.registers; ++k) {
        if (circuit.initial_values[k] == 1) {
            state |= 1U << k;
        }
    }
    return state;
}

std::set<unsigned> reachable_states(const netlist& circuit) {
    std::set<unsigned> states =
        successors_closure(circuit, [](const step_result&) { return false; });
    states.insert(initial_state(circuit));
    return states;
}

int expected_verdict(const netlist& circuit, int j, const forward_check& check) {
    if (check.exists) {
        return some_transition_has(circuit, j, check.value) ? 1 : 0;
    }
    return some_transition_has(circuit, j, !check.value) ? 0 : 1;
}

std::set<unsigned> expected_covered_states(const netlist& circuit, int j,
                                           const forward_check& check) {
    return successors_closure(circuit, [&](const step_result& step) {
        return (step.outputs[j] == check.value) == check.exists;
    });
}

int expected_backward_verdict(const netlist& circuit, int j) {
    return some_transition_has(circuit, j, true) ? 0 : 1;
}

void expect_checks_agree_with_simulation(const netlist& circuit, b_automaton* automaton) {
    for (int j = 0; j < static_cast<int>(circuit.outputs.size()); ++j) {
        SCOPED_TRACE("output " + automaton->nom_output(j));
        for (const forward_check& check : forward_checks) {
            SCOPED_TRACE(check.name);
            check_run run;
            const int verdict = check.run("/dev/null", automaton, {}, j, &run);
            EXPECT_EQ(verdict, expected_verdict(circuit, j, check));
            EXPECT_EQ(run.states,
                      static_cast<long>(expected_covered_states(circuit, j, check).size()));
            EXPECT_EQ(run.findings > 0, verdict == (check.exists ? 1 : 0));
        }
        EXPECT_EQ(check_backward_always_false_property("/dev/null", automaton, {}, j),
                  expected_backward_verdict(circuit, j))
            << "backward";
    }
}
