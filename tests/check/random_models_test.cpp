// Cross-check on a few hundred random circuits: the successor cases, the four forward
// verdicts with their covered-state counts, and the backward verdict are compared with an
// explicit simulation over every reachable state and every input valuation.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "check/checks.h"
#include "random_netlist.h"

namespace {

unsigned initial_state(const netlist& circuit) {
    unsigned state = 0;
    for (int k = 0; k < circuit.registers; ++k) {
        if (circuit.initial_values[k] == 1) {
            state |= 1U << k;
        }
    }
    return state;
}

// The states from which the explorations step: the initial state and every state that a
// transition not ending its path (finding) leads to. `ends_path` == nullptr: none ends.
std::set<unsigned> explored_states(const netlist& circuit,
                                   const std::function<bool(const step_result&)>& ends_path,
                                   std::set<unsigned>* successors = nullptr) {
    std::set<unsigned> reached;
    std::set<unsigned> explored{initial_state(circuit)};
    std::deque<unsigned> queue{initial_state(circuit)};
    while (!queue.empty()) {
        const unsigned state = queue.front();
        queue.pop_front();
        for (unsigned inputs = 0; inputs < (1U << circuit.inputs); ++inputs) {
            const step_result step = simulate_step(circuit, state, inputs);
            if (ends_path && ends_path(step)) {
                continue;
            }
            if (reached.insert(step.next_state).second) {
                explored.insert(step.next_state);
                queue.push_back(step.next_state);
            }
        }
    }
    if (successors != nullptr) {
        *successors = reached;
    }
    return explored;
}

bdd literal(bddpp_manager* m, long index, bool value) {
    const bdd x = m->Bdd_var_by_index(index);
    return value ? x : m->Bdd_not(x);
}

bdd state_cube(bddpp_manager* m, const netlist& circuit, unsigned state) {
    bdd cube = m->Bdd_one();
    for (int k = 0; k < circuit.registers; ++k) {
        cube = m->Bdd_and(cube, literal(m, k, (state >> k) & 1U));
    }
    return cube;
}

bdd outputs_cube(bddpp_manager* m, const netlist& circuit, const std::vector<bool>& values) {
    const long first = 2L * circuit.registers + circuit.inputs;
    bdd cube = m->Bdd_one();
    for (std::size_t j = 0; j < values.size(); ++j) {
        cube = m->Bdd_and(cube, literal(m, first + static_cast<long>(j), values[j]));
    }
    return cube;
}

// Every input valuation from every reachable state falls in exactly one case, whose next
// state and outputs are the simulated ones.
void expect_successors_match(const netlist& circuit, b_automaton* automaton) {
    bddpp_manager* m = automaton->manager_associe();
    std::vector<bdd> conditions(1024), next_states(1024), outputs(1024);
    std::vector<int> values(m->nb_vars(), 2);
    for (unsigned state : explored_states(circuit, nullptr)) {
        bdd cube = state_cube(m, circuit, state);
        const int cases = automaton->evaluation_etats_suivants(cube, conditions.data(),
                                                               next_states.data(), outputs.data());
        ASSERT_LT(cases, 1024);
        for (int k = 0; k < circuit.registers; ++k) {
            values[k] = (state >> k) & 1U;
        }
        for (unsigned inputs = 0; inputs < (1U << circuit.inputs); ++inputs) {
            for (int j = 0; j < circuit.inputs; ++j) {
                values[2 * circuit.registers + j] = (inputs >> j) & 1U;
            }
            const step_result step = simulate_step(circuit, state, inputs);
            int matching = 0;
            for (int i = 0; i < cases; ++i) {
                if (m->Bdd_eval_for_literal(conditions[i], values.data()) != 1) {
                    continue;
                }
                ++matching;
                EXPECT_EQ(next_states[i], state_cube(m, circuit, step.next_state))
                    << "state " << state << " inputs " << inputs;
                EXPECT_EQ(outputs[i], outputs_cube(m, circuit, step.outputs))
                    << "state " << state << " inputs " << inputs;
            }
            EXPECT_EQ(matching, 1) << "state " << state << " inputs " << inputs;
        }
    }
}

using check_function = int (*)(std::string, b_automaton*, std::list<std::string>, int, check_run*);

struct forward_check {
    const char* name;
    check_function run;
    bool value;  // the output value the check is about
    bool exists; // exists-check (a transition with the value) or always-check (every one)
};

const forward_check forward_checks[] = {
    {"always true", check_always_true_property, true, false},
    {"always false", check_always_false_property, false, false},
    {"exists true", check_exists_true_property, true, true},
    {"exists false", check_exists_false_property, false, true},
};

TEST(RandomModels, ChecksAgreeWithExplicitSimulation) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const netlist circuit = random_netlist(seed);
        std::unique_ptr<test_model> model = build_model(circuit);
        b_automaton* automaton = model->automaton();
        expect_successors_match(circuit, automaton);

        const std::set<unsigned> reachable = explored_states(circuit, nullptr);
        for (std::size_t j = 0; j < circuit.outputs.size(); ++j) {
            SCOPED_TRACE("output o" + std::to_string(j));
            for (const forward_check& check : forward_checks) {
                SCOPED_TRACE(check.name);
                bool some_transition_has_value = false;
                bool every_transition_has_value = true;
                for (unsigned state : reachable) {
                    for (unsigned inputs = 0; inputs < (1U << circuit.inputs); ++inputs) {
                        const bool has_value =
                            simulate_step(circuit, state, inputs).outputs[j] == check.value;
                        some_transition_has_value |= has_value;
                        every_transition_has_value &= has_value;
                    }
                }
                // A finding ends its path: exists-checks find the value, always-checks the
                // other one.
                auto finding = [&](const step_result& step) {
                    return (step.outputs[j] == check.value) == check.exists;
                };
                std::set<unsigned> covered;
                explored_states(circuit, finding, &covered);

                check_run run;
                const int verdict =
                    check.run("/dev/null", automaton, {}, static_cast<int>(j), &run);
                EXPECT_EQ(verdict,
                          check.exists ? some_transition_has_value : every_transition_has_value);
                EXPECT_EQ(run.states, static_cast<long>(covered.size()));
                EXPECT_EQ(run.findings > 0, verdict == (check.exists ? 1 : 0));
            }
            bool ever_true = false;
            for (unsigned state : reachable) {
                for (unsigned inputs = 0; inputs < (1U << circuit.inputs); ++inputs) {
                    ever_true |= simulate_step(circuit, state, inputs).outputs[j];
                }
            }
            EXPECT_EQ(check_backward_always_false_property("/dev/null", automaton, {},
                                                           static_cast<int>(j)),
                      ever_true ? 0 : 1)
                << "backward";
        }
    }
}

} // namespace
