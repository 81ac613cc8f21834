// Cross-check on a few hundred random circuits: the successor cases, the four forward
// verdicts with their covered-state counts, and the backward verdict are compared with a
// brute-force simulation over every reachable state and every free value. Half the
// circuits leave signals without definition (no .names block); then circuits whose
// registers may start free, with and without such signals.
#include <gtest/gtest.h>

#include <vector>

#include "explicit_analysis.h"

namespace {

bdd literal(bddpp_manager* m, long index, bool value) {
    const bdd x = m->Bdd_var_by_index(index);
    return value ? x : m->Bdd_not(x);
}

// The registers' literals, those in `open` left out.
bdd state_cube(bddpp_manager* m, const netlist& circuit, unsigned state, unsigned open = 0) {
    bdd cube = m->Bdd_one();
    for (int k = 0; k < circuit.registers; ++k) {
        if (((open >> k) & 1U) == 0) {
            cube = m->Bdd_and(cube, literal(m, k, (state >> k) & 1U));
        }
    }
    return cube;
}

// The outputs' literals; an output without value has none.
bdd outputs_cube(bddpp_manager* m, const netlist& circuit, const std::vector<int>& values) {
    const long first = 2L * circuit.registers + circuit.inputs;
    bdd cube = m->Bdd_one();
    for (std::size_t j = 0; j < values.size(); ++j) {
        if (values[j] != 2) {
            cube = m->Bdd_and(cube, literal(m, first + static_cast<long>(j), values[j] == 1));
        }
    }
    return cube;
}

// The variables of the free values of a step: the inputs, then the locals without
// definition.
std::vector<long> free_value_variables(bddpp_manager* m, const netlist& circuit) {
    std::vector<long> variables;
    for (int j = 0; j < circuit.inputs; ++j) {
        variables.push_back(2L * circuit.registers + j);
    }
    for (std::size_t j = 0; j < circuit.locals.size(); ++j) {
        if (circuit.locals[j].kind == gate_kind::undefined) {
            variables.push_back(m->Index_var_by_name((j < 10 ? "g0" : "g") + std::to_string(j)));
        }
    }
    return variables;
}

// Every free valuation from every reachable state falls in exactly one case, whose next
// state and outputs are the simulated ones.
void expect_successors_match(const netlist& circuit, b_automaton* automaton) {
    bddpp_manager* m = automaton->manager_associe();
    std::vector<bdd> conditions(1024), next_states(1024), outputs(1024);
    std::vector<int> values(m->nb_vars(), 2);
    const std::vector<long> free_variables = free_value_variables(m, circuit);
    for (unsigned state : reachable_states(circuit)) {
        bdd cube = state_cube(m, circuit, state);
        const int cases = automaton->evaluation_etats_suivants(cube, conditions.data(),
                                                               next_states.data(), outputs.data());
        ASSERT_LT(cases, 1024);
        for (int k = 0; k < circuit.registers; ++k) {
            values[k] = (state >> k) & 1U;
        }
        for (unsigned free = 0; free < (1U << free_variables.size()); ++free) {
            for (std::size_t i = 0; i < free_variables.size(); ++i) {
                values[free_variables[i]] = (free >> i) & 1U;
            }
            const step_result step = simulate_step(circuit, state, free);
            int matching = 0;
            for (int i = 0; i < cases; ++i) {
                if (m->Bdd_eval_for_literal(conditions[i], values.data()) != 1) {
                    continue;
                }
                ++matching;
                EXPECT_EQ(next_states[i],
                          state_cube(m, circuit, step.next_state, open_registers(circuit)))
                    << "state " << state << " free values " << free;
                EXPECT_EQ(outputs[i], outputs_cube(m, circuit, step.outputs))
                    << "state " << state << " free values " << free;
            }
            EXPECT_EQ(matching, 1) << "state " << state << " free values " << free;
        }
    }
}

TEST(RandomModels, ChecksAgreeWithExplicitSimulation) {
    for (std::uint32_t seed = 1; seed <= 600; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const netlist circuit = random_netlist(seed, {false, seed > 300});
        std::unique_ptr<test_model> model = build_model(circuit);
        expect_successors_match(circuit, model->automaton());
        expect_checks_agree_with_simulation(circuit, model->automaton());
    }
}

TEST(RandomModels, ChecksFromEveryInitialStateAgreeWithExplicitSimulation) {
    int free_starts = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const netlist circuit = random_netlist(seed, {true, seed > 200});
        free_starts += initial_states(circuit).size() > 1;
        std::unique_ptr<test_model> model = build_model(circuit);
        expect_successors_match(circuit, model->automaton());
        expect_checks_agree_with_simulation(circuit, model->automaton());
    }
    EXPECT_GE(free_starts, 150);
}

} // namespace
