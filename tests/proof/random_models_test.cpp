// The random circuits of the check tests decided by the proof engine, against brute force:
// every output and value, through the session (the whole pipeline) and through the IC3 and
// bounded engines alone (which the session's random runs would otherwise mostly spare).
// Every trace is replayed and every invariant checked; traces of bmc are shortest.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <map>

#include "proof/bmc.h"
#include "proof/certificate.h"
#include "proof/circuit.h"
#include "proof/ic3.h"
#include "proof/replay.h"
#include "proof/session.h"
#include "proof/simulation.h"
#include "random_netlist.h"

namespace {

unsigned initial_state_of(const netlist& circuit) {
    unsigned state = 0;
    for (int k = 0; k < circuit.registers; ++k) {
        state |= static_cast<unsigned>(circuit.initial_values[k]) << k;
    }
    return state;
}

// Steps of a shortest run whose last step gives output j the value; 0 when none does.
int shortest_steps(const netlist& circuit, int j, bool value) {
    std::map<unsigned, int> distance{{initial_state_of(circuit), 0}};
    std::deque<unsigned> queue{initial_state_of(circuit)};
    while (!queue.empty()) {
        const unsigned state = queue.front();
        queue.pop_front();
        for (unsigned in = 0; in < (1U << circuit.inputs); ++in) {
            if (simulate_step(circuit, state, in).outputs[j] == value) {
                return distance[state] + 1;
            }
        }
        for (unsigned in = 0; in < (1U << circuit.inputs); ++in) {
            const unsigned next = simulate_step(circuit, state, in).next_state;
            if (distance.emplace(next, distance[state] + 1).second) {
                queue.push_back(next);
            }
        }
    }
    return 0;
}

constexpr std::uint32_t seeds = 300;

TEST(RandomModels, SessionAnswersAgreeWithExplicitSimulation) {
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const netlist circuit = random_netlist(seed);
        std::unique_ptr<test_model> model = build_model(circuit);
        proof_session session(*model->automaton());
        for (int j = 0; j < static_cast<int>(circuit.outputs.size()); ++j) {
            for (bool value : {false, true}) {
                SCOPED_TRACE("output " + std::to_string(j) + " value " + std::to_string(value));
                const int expected = shortest_steps(circuit, j, value);
                const proof_answer& ic3 = session.answer(j, value, proof_method::ic3);
                const proof_answer& bmc = session.answer(j, value, proof_method::bmc);
                if (expected == 0) {
                    EXPECT_EQ(ic3.verdict, reach_verdict::unreachable);
                    EXPECT_EQ(bmc.verdict, reach_verdict::bounded);
                    EXPECT_EQ(bmc.bound, 50);
                    continue;
                }
                ASSERT_EQ(ic3.verdict, reach_verdict::reachable);
                EXPECT_GE(ic3.witness.steps.size(), static_cast<std::size_t>(expected));
                ASSERT_EQ(bmc.verdict, reach_verdict::reachable);
                EXPECT_EQ(bmc.witness.steps.size(), static_cast<std::size_t>(expected));
                EXPECT_EQ(bmc.witness.steps.back().outputs[j], value);
            }
        }
    }
}

// The IC3 engine and the bounded one on every output and value of one circuit, sharing
// their frames and unrolling across the questions, asked in an order that differs from one
// seed to the next so that lemmas left by earlier questions meet every kind of later one.
// bmc looks for runs of at most most_steps steps. Counts the proofs whose invariant needs
// several clauses and the runs of more than four steps.
struct engine_figures {
    int strengthened_proofs = 0;
    int long_runs = 0;
};

void expect_engines_agree(const netlist& circuit, std::uint32_t seed, int most_steps,
                          engine_figures& figures) {
    std::unique_ptr<test_model> model = build_model(circuit);
    b_automaton& automaton = *model->automaton();
    const sequential_circuit graph(automaton);
    ic3_engine ic3(graph);
    bmc_engine bmc(graph);
    for (int q = 0; q < 2 * static_cast<int>(circuit.outputs.size()); ++q) {
        const int j = q / 2;
        const bool value = ((q + seed) & 1U) != 0;
        SCOPED_TRACE("output " + std::to_string(j) + " value " + std::to_string(value));
        const int expected = shortest_steps(circuit, j, value);
        const aig_literal bad = invert_if(graph.outputs()[j].value, !value);
        const ic3_outcome outcome = ic3.decide(bad);
        ASSERT_EQ(outcome.reachable, expected > 0);
        if (outcome.reachable) {
            replay_trace(automaton, run_of(graph, outcome.free_values), j, value);
        } else {
            check_invariant(automaton, clauses_of(graph, outcome.invariant), j, value);
        }
        figures.strengthened_proofs += !outcome.reachable && outcome.invariant.size() > 1;
        figures.long_runs += expected > 4;
        const auto run = bmc.shortest_run(bad, most_steps);
        ASSERT_EQ(run.has_value(), expected > 0 && expected <= most_steps);
        if (run) {
            EXPECT_EQ(run->size(), static_cast<std::size_t>(expected));
            replay_trace(automaton, run_of(graph, *run), j, value);
        }
    }
}

TEST(RandomModels, EnginesAloneAgreeWithExplicitSimulation) {
    engine_figures figures;
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expect_engines_agree(random_netlist(seed), seed, 20, figures);
    }
}

// Circuits of 4 to 10 registers and up to 40 gates, with counters and shift chains:
// hundreds of states, proofs that need several lemmas, runs of tens of steps.
netlist larger_netlist(std::uint32_t seed) {
    netlist_draws draws(seed);
    netlist circuit = draws.first_signals({4, 10}, {1, 4}, {5, 40});
    const int signals =
        circuit.registers + circuit.inputs + static_cast<int>(circuit.locals.size());
    // Registers that toggle under a condition or copy their neighbour make counters and
    // shift chains: deep runs and unreachable states.
    for (int k = 0; k < circuit.registers; ++k) {
        switch (draws.pick(0, 2)) {
        case 0:
            circuit.next_states.push_back({gate_kind::xor_gate, k, draws.pick(0, signals - 1)});
            break;
        case 1:
            circuit.next_states.push_back(
                {gate_kind::and_gate, (k + 1) % circuit.registers, (k + 1) % circuit.registers});
            break;
        default:
            circuit.next_states.push_back(draws.random_gate(signals));
        }
    }
    // Half the outputs look for several registers at once: rare states, long runs.
    const int outputs = draws.pick(1, 4);
    for (int j = 0; j < outputs; ++j) {
        if (draws.pick(0, 1) == 0) {
            circuit.outputs.push_back(draws.random_gate(signals));
            continue;
        }
        int all = draws.pick(0, circuit.registers - 1);
        for (int more = 0; more < 3; ++more) {
            const int next =
                circuit.registers + circuit.inputs + static_cast<int>(circuit.locals.size());
            circuit.locals.push_back(
                {gate_kind::and_gate, all, draws.pick(0, circuit.registers - 1)});
            all = next;
        }
        circuit.outputs.push_back({gate_kind::and_gate, all, all});
    }
    return circuit;
}

TEST(RandomModels, LargerCircuitsAgreeWithExplicitSimulation) {
    engine_figures figures;
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expect_engines_agree(larger_netlist(seed), seed, 30, figures);
    }
    // The circuits reach what the small ones do not.
    EXPECT_GE(figures.strengthened_proofs, 20);
    EXPECT_GE(figures.long_runs, 20);
    std::printf(
        "larger circuits: %d proofs with several clauses, %d runs of more than four steps\n",
        figures.strengthened_proofs, figures.long_runs);
}

} // namespace
