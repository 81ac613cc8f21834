// Cross-check on a few hundred random circuits: the successor cases, the four forward
// verdicts with their covered-state counts, and the backward verdict are compared with a
// brute-force simulation over every reachable state and every input valuation.
#include <gtest/gtest.h>

#include <vector>

#include "explicit_analysis.h"

namespace {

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
    for (unsigned state : reachable_states(circuit)) {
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

TEST(RandomModels, ChecksAgreeWithExplicitSimulation) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const netlist circuit = random_netlist(seed);
        std::unique_ptr<test_model> model = build_model(circuit);
        expect_successors_match(circuit, model->automaton());
        expect_checks_agree_with_simulation(circuit, model->automaton());
    }
}

} // namespace
