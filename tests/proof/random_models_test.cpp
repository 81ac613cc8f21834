// The random circuits of the check tests decided by the proof engine, against brute force:
// every output and value, through the session (the whole pipeline) and through the IC3 and
// bounded engines alone (which the session's random runs would otherwise mostly spare).
// Every trace is replayed and every invariant checked; traces of bmc are shortest. Then
// every method on every check, with signals left without definition: the verdicts of the
// brute force, which are those of exploration.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <limits>
#include <map>

#include "check/checks.h"
#include "explicit_analysis.h"
#include "proof/bmc.h"
#include "proof/certificate.h"
#include "proof/circuit.h"
#include "proof/ic3.h"
#include "proof/induction_check.h"
#include "proof/kind.h"
#include "proof/preprocess.h"
#include "proof/proof_check.h"
#include "proof/replay.h"
#include "proof/session.h"
#include "proof/simulation.h"
#include "random_netlist.h"

namespace {

bool has_value(const netlist& circuit, int j) {
    return circuit.outputs[static_cast<std::size_t>(j)].kind != gate_kind::undefined;
}

// Steps of a shortest run whose last step gives output j the value; 0 when none does.
int shortest_steps(const netlist& circuit, int j, bool value) {
    const unsigned free_valuations = 1U << free_value_count(circuit);
    std::map<unsigned, int> distance;
    std::deque<unsigned> queue;
    for (unsigned state : initial_states(circuit)) {
        distance.emplace(state, 0);
        queue.push_back(state);
    }
    while (!queue.empty()) {
        const unsigned state = queue.front();
        queue.pop_front();
        for (unsigned free = 0; free < free_valuations; ++free) {
            if (simulate_step(circuit, state, free).outputs[j] == static_cast<int>(value)) {
                return distance[state] + 1;
            }
        }
        for (unsigned free = 0; free < free_valuations; ++free) {
            const unsigned values = simulate_step(circuit, state, free).next_state;
            for (unsigned next : completions(values, open_registers(circuit))) {
                if (distance.emplace(next, distance[state] + 1).second) {
                    queue.push_back(next);
                }
            }
        }
    }
    return 0;
}

constexpr std::uint32_t seeds = 300;

// Seeds 1 to 300 draw complete circuits, the next 300 leave signals without definition,
// and the last 300 let registers start free, every other one with such signals too.
const netlist_gaps missing_definitions{false, true};

netlist circuit_of(std::uint32_t seed) {
    if (seed > 2 * seeds) {
        return random_netlist(seed, {true, seed % 2 == 0});
    }
    return random_netlist(seed, seed > seeds ? missing_definitions : netlist_gaps{});
}

// Every output and value through the session, by every method; the session reduces the
// circuit when it has at least `reduced_from` registers.
void expect_session_agrees(const netlist& circuit, int reduced_from) {
    std::unique_ptr<test_model> model = build_model(circuit);
    proof_session session(*model->automaton(), 50, reduced_from);
    for (int j = 0; j < static_cast<int>(circuit.outputs.size()); ++j) {
        for (bool value : {false, true}) {
            SCOPED_TRACE("output " + std::to_string(j) + " value " + std::to_string(value));
            const int expected = shortest_steps(circuit, j, value);
            const proof_answer& ic3 = session.answer(j, value, proof_method::ic3);
            const proof_answer& bmc = session.answer(j, value, proof_method::bmc);
            const proof_answer& kind = session.answer(j, value, proof_method::kind);
            if (!has_value(circuit, j)) {
                EXPECT_EQ(ic3.verdict, reach_verdict::no_value);
                EXPECT_EQ(bmc.verdict, reach_verdict::no_value);
                EXPECT_EQ(kind.verdict, reach_verdict::no_value);
                continue;
            }
            if (expected == 0) {
                EXPECT_EQ(ic3.verdict, reach_verdict::unreachable);
                EXPECT_EQ(bmc.verdict, reach_verdict::bounded);
                EXPECT_EQ(bmc.bound, 50);
                EXPECT_EQ(kind.verdict, reach_verdict::unreachable);
                continue;
            }
            ASSERT_EQ(kind.verdict, reach_verdict::reachable);
            EXPECT_TRUE(kind.shortest);
            EXPECT_EQ(kind.witness.steps.size(), static_cast<std::size_t>(expected));
            ASSERT_EQ(ic3.verdict, reach_verdict::reachable);
            // Runs this small are shortened well within the time given.
            EXPECT_TRUE(ic3.shortest);
            EXPECT_EQ(ic3.witness.steps.size(), static_cast<std::size_t>(expected));
            ASSERT_EQ(bmc.verdict, reach_verdict::reachable);
            EXPECT_TRUE(bmc.shortest);
            EXPECT_EQ(bmc.witness.steps.size(), static_cast<std::size_t>(expected));
            EXPECT_EQ(bmc.witness.steps.back().outputs[j], value);
        }
    }
}

TEST(RandomModels, SessionAnswersAgreeWithExplicitSimulation) {
    for (std::uint32_t seed = 1; seed <= 3 * seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expect_session_agrees(circuit_of(seed), proof_session::least_registers_reduced);
    }
}

// The IC3 engine, the bounded one and k-induction on every output and value of one circuit, sharing
// their frames and unrolling across the questions, asked in an order that differs from one
// seed to the next so that lemmas left by earlier questions meet every kind of later one.
// bmc looks for runs of at most most_steps steps. With a positive ic3_turn, IC3 pauses
// after that many queries and is asked again, with twice as many each turn, until it
// answers. Counts the proofs whose
// invariant needs several clauses, the runs of more than four steps and the pauses.
struct engine_figures {
    int strengthened_proofs = 0;
    int long_runs = 0;
    int pauses = 0;
    int undecided_by_induction = 0;
    int registers_taken_away = 0;
    int registers_merged = 0; // constants and equivalent registers
    int blocked_predecessors = 0;
    int shortest_by_frames = 0; // runs of more than four steps that ic3's frames show shortest
};

// With `reduce`, the engines work on the reduced circuit (proof/preprocess.h), and their
// runs and invariants are brought back to the model to be replayed and checked there.
void expect_engines_agree(const netlist& circuit, std::uint32_t seed, int most_steps,
                          engine_figures& figures, std::uint64_t ic3_turn = 0, bool reduce = false,
                          ic3_generalization generalization = {}) {
    std::unique_ptr<test_model> model = build_model(circuit);
    b_automaton& automaton = *model->automaton();
    const sequential_circuit graph(automaton);
    std::vector<aig_literal> roots;
    for (const circuit_output& output : graph.outputs()) {
        roots.push_back(output.value);
    }
    const reduced_circuit reduced =
        reduce ? reduced_circuit(graph, roots, std::numeric_limits<std::uint64_t>::max())
               : reduced_circuit(graph);
    figures.registers_taken_away +=
        static_cast<int>(graph.registers().size() - reduced.circuit().registers().size());
    figures.registers_merged += reduced.constant_count() + reduced.merged_count();
    const sequential_circuit& engine_graph = reduced.circuit();
    ic3_engine ic3(engine_graph, generalization);
    bmc_engine bmc(engine_graph);
    bmc_engine kind_base(engine_graph);
    kind_engine kind(engine_graph, kind_base);
    // A run of the engines' circuit as a trace of the model.
    auto model_run = [&](const run_choices& run) {
        return run_from(graph, reduced.original_run(run));
    };
    for (int q = 0; q < 2 * static_cast<int>(circuit.outputs.size()); ++q) {
        const int j = q / 2;
        const bool value = ((q + seed) & 1U) != 0;
        if (!has_value(circuit, j)) {
            continue; // the session answers it without engine
        }
        SCOPED_TRACE("output " + std::to_string(j) + " value " + std::to_string(value));
        const int expected = shortest_steps(circuit, j, value);
        const aig_literal bad = reduced.literal(invert_if(graph.outputs()[j].value, !value));
        ic3_outcome outcome = ic3.decide(bad, ic3_turn);
        for (std::uint64_t turn = 2 * ic3_turn; outcome.paused; turn *= 2) {
            ++figures.pauses;
            outcome = ic3.decide(bad, turn);
        }
        ASSERT_EQ(outcome.reachable, expected > 0);
        if (outcome.reachable) {
            // What the frames rule out never includes the shortest run.
            EXPECT_LT(outcome.steps_ruled_out, expected);
            figures.shortest_by_frames += expected > 4 && outcome.steps_ruled_out + 1 == expected;
            replay_trace(automaton, model_run({outcome.start, outcome.free_values}), j, value);
        } else {
            std::vector<invariant_clause> invariant =
                reduced.original_clauses(clauses_of(engine_graph, outcome.invariant));
            invariant.insert(invariant.end(), reduced.facts().begin(), reduced.facts().end());
            check_invariant(automaton, invariant, j, value);
        }
        figures.strengthened_proofs += !outcome.reachable && outcome.invariant.size() > 1;
        figures.blocked_predecessors = outcome.blocked_predecessors;
        figures.long_runs += expected > 4;
        const auto run = bmc.shortest_run(bad, most_steps);
        ASSERT_EQ(run.has_value(), expected > 0 && expected <= most_steps);
        if (run) {
            EXPECT_EQ(run->free_values.size(), static_cast<std::size_t>(expected));
            replay_trace(automaton, model_run(*run), j, value);
        }
        // Properties that hold only for a reason as deep as the longest simple run wait for
        // another method.
        const kind_outcome induction = kind.decide(bad, most_steps);
        figures.undecided_by_induction += !induction.decided;
        if (!induction.decided) {
            continue;
        }
        ASSERT_EQ(induction.reachable, expected > 0);
        if (induction.reachable) {
            EXPECT_EQ(induction.run.free_values.size(), static_cast<std::size_t>(expected));
            replay_trace(automaton, model_run(induction.run), j, value);
        } else if (!reduce) {
            check_k_induction(automaton, induction.depth, j, value);
        } else {
            std::vector<long> compared;
            for (int k : engine_graph.registers_in_cone({bad, engine_graph.constraint()})) {
                compared.push_back(reduced.original_register(k));
            }
            check_k_induction(automaton, induction.depth, j, value, reduced.facts(), compared);
        }
    }
}

TEST(RandomModels, EnginesAloneAgreeWithExplicitSimulation) {
    engine_figures figures;
    for (std::uint32_t seed = 1; seed <= 3 * seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expect_engines_agree(circuit_of(seed), seed, 20, figures);
    }
}

// Circuits of 4 to 10 registers and up to 40 gates, with counters and shift chains:
// hundreds of states, proofs that need several lemmas, runs of tens of steps. With
// free_starts, about a quarter of the registers start free.
netlist larger_netlist(std::uint32_t seed, bool free_starts = false) {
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
    if (free_starts) {
        for (int& value : circuit.initial_values) {
            value = draws.pick(0, 3) == 0 ? 2 : value;
        }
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
    EXPECT_GE(figures.shortest_by_frames, 5);
    std::printf("larger circuits: %d proofs with several clauses, %d runs of more than four "
                "steps, %d questions beyond k-induction's depth, %d of those runs shown "
                "shortest by ic3's frames\n",
                figures.strengthened_proofs, figures.long_runs, figures.undecided_by_induction,
                figures.shortest_by_frames);
}

// Generalization that blocks predecessors from the first cube on, and recursively from the
// second time an obligation comes back: each blocked predecessor adds a lemma of its own,
// which must hold as much as the cube's.
TEST(RandomModels, IC3BlockingPredecessorsInGeneralizationKeepsTheVerdicts) {
    int blocked = 0;
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine_figures figures;
        expect_engines_agree(larger_netlist(seed), seed, 30, figures, 0, false, {1, 2});
        blocked += figures.blocked_predecessors;
    }
    EXPECT_GE(blocked, 20);
    std::printf("eager generalization: %d predecessors blocked\n", blocked);
}

// IC3 paused over and over, after a single query at first, and asked again each time, goes
// on from its frames and lemmas to the same verdicts.
TEST(RandomModels, PausedIc3ResumesToTheSameVerdicts) {
    engine_figures figures;
    for (std::uint32_t seed = 1; seed <= seeds / 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expect_engines_agree(larger_netlist(seed), seed, 30, figures, 1);
    }
    EXPECT_GE(figures.pauses, 100);
    std::printf("paused ic3: %d pauses\n", figures.pauses);
}

TEST(RandomModels, LargerCircuitsFromEveryInitialStateAgreeWithExplicitSimulation) {
    engine_figures figures;
    for (std::uint32_t seed = 1; seed <= seeds / 2; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expect_engines_agree(larger_netlist(seed, true), seed, 30, figures);
    }
    EXPECT_GE(figures.strengthened_proofs, 10);
    EXPECT_GE(figures.long_runs, 10);
}

// The circuit with four registers more, placed after the others: a copy of register a
// (same initial value and next-state gate), the opposite of register b, one that keeps its
// initial value, and one that nothing reads; and an output that compares the copy with a,
// never 1. The reduction finds them all: constants, equivalences and irrelevant registers.
netlist with_redundant_registers(netlist circuit, std::uint32_t seed) {
    netlist_draws draws(seed);
    const int added = 4;
    const int old_registers = circuit.registers;
    auto moved = [&](int signal) { return signal < old_registers ? signal : signal + added; };
    auto move_gate = [&](gate& g) {
        g.left = moved(g.left);
        g.right = moved(g.right);
    };
    for (std::vector<gate>* gates : {&circuit.locals, &circuit.next_states, &circuit.outputs}) {
        for (gate& g : *gates) {
            move_gate(g);
        }
    }
    circuit.registers += added;
    const int a = draws.pick(0, old_registers - 1);
    const int b = draws.pick(0, old_registers - 1);
    const int copy = old_registers;
    const int stuck = old_registers + 2;
    // b's next value as a local, for its opposite to read.
    const int b_next = circuit.registers + circuit.inputs + static_cast<int>(circuit.locals.size());
    circuit.locals.push_back(circuit.next_states[static_cast<std::size_t>(b)]);
    circuit.next_states.push_back(circuit.next_states[static_cast<std::size_t>(a)]);
    circuit.next_states.push_back({gate_kind::not_gate, b_next, b_next});
    circuit.next_states.push_back(
        {gate_kind::and_gate, stuck, draws.pick(0, circuit.registers - 1)});
    circuit.next_states.push_back(draws.random_gate(circuit.registers + circuit.inputs));
    const int initial_a = circuit.initial_values[static_cast<std::size_t>(a)];
    const int initial_b = circuit.initial_values[static_cast<std::size_t>(b)];
    circuit.initial_values.push_back(initial_a);
    circuit.initial_values.push_back(initial_b == 2 ? 2 : 1 - initial_b);
    circuit.initial_values.push_back(draws.pick(0, 1) == 0 ? 0 : 2);
    circuit.initial_values.push_back(draws.pick(0, 1));
    circuit.outputs.push_back({gate_kind::xor_gate, copy, a});
    // The stuck register and the opposite of b feed an output, so that they are in the cone.
    circuit.outputs.push_back({gate_kind::and_not_gate, old_registers + 1, stuck});
    return circuit;
}

TEST(RandomModels, ReducedCircuitsAgreeWithExplicitSimulation) {
    engine_figures figures;
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expect_engines_agree(circuit_of(seed), seed, 20, figures, 0, true);
        const netlist redundant =
            with_redundant_registers(larger_netlist(seed, seed % 3 == 0), seed);
        expect_engines_agree(redundant, seed, 30, figures, 0, true);
        expect_session_agrees(circuit_of(seed), 0);
        expect_session_agrees(redundant, 0);
    }
    EXPECT_GE(figures.registers_taken_away, 300);
    EXPECT_GE(figures.registers_merged, 300);
    std::printf("reduced circuits: %d registers taken away, %d of them constant or equivalent, "
                "%d proofs with several clauses\n",
                figures.registers_taken_away, figures.registers_merged,
                figures.strengthened_proofs);
}

// The checks that every method answers, and how each is explored.
struct checked {
    const char* name;
    check_function explore;
};

const checked every_check[] = {
    {"always-true", check_always_true_property},
    {"always-false", check_always_false_property},
    {"exists-true", check_exists_true_property},
    {"exists-false", check_exists_false_property},
    {"backward-always-false", check_backward_always_false_property},
};

int oracle_verdict(const netlist& circuit, int j, std::size_t check) {
    return check < 4 ? expected_verdict(circuit, j, forward_checks[check])
                     : expected_backward_verdict(circuit, j);
}

struct agreement {
    int agree = 0;
    int disagree = 0;
    void count(bool same) { ++(same ? agree : disagree); }
};

// Every forward check and the backward check, by exploration, ic3, bmc and kind, on circuits
// with outputs, next-state signals and locals left without definition, and from seed 401
// on with registers that start free too. bmc looks for runs of at most 50 steps, more
// than these circuits' 16 states need: where it finds none, no run exists.
TEST(RandomModels, EveryMethodGivesTheVerdictsOfExploration) {
    std::map<std::string, agreement> figures;
    int gaps = 0;
    int free_starts = 0;
    for (std::uint32_t seed = 1; seed <= 800; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const netlist circuit = random_netlist(seed, {seed > 400, true});
        gaps += has_gaps(circuit);
        free_starts += initial_states(circuit).size() > 1;
        std::unique_ptr<test_model> model = build_model(circuit);
        b_automaton* automaton = model->automaton();
        proof_session session(*automaton);
        for (int j = 0; j < static_cast<int>(circuit.outputs.size()); ++j) {
            for (std::size_t c = 0; c < std::size(every_check); ++c) {
                SCOPED_TRACE("output " + std::to_string(j) + " " + every_check[c].name);
                const int expected = oracle_verdict(circuit, j, c);
                const bool explored =
                    every_check[c].explore("/dev/null", automaton, {}, j, nullptr) != 0;
                figures["explore"].count(explored == (expected == 1));
                const proof_check& check = *proof_check_named(every_check[c].name);
                const check_verdict ic3 =
                    verdict_of(check, session.answer(j, check.value, proof_method::ic3));
                figures["ic3"].count((ic3 == check_verdict::verified) == (expected == 1) &&
                                     ic3 != check_verdict::bounded);
                const proof_answer& bmc = session.answer(j, check.value, proof_method::bmc);
                // Without a run up to the depth there is none: the check's verdict for that.
                const bool bmc_verified = bmc.verdict == reach_verdict::bounded
                                              ? !check.verified_when_reachable
                                              : verdict_of(check, bmc) == check_verdict::verified;
                figures["bmc"].count(bmc_verified == (expected == 1));
                const check_verdict kind =
                    verdict_of(check, session.answer(j, check.value, proof_method::kind));
                figures["kind"].count((kind == check_verdict::verified) == (expected == 1) &&
                                      kind != check_verdict::bounded);
            }
        }
    }
    for (const auto& [method, counts] : figures) {
        EXPECT_EQ(counts.disagree, 0) << method;
        std::printf("%s: %d agree, %d disagree\n", method.c_str(), counts.agree, counts.disagree);
    }
    std::printf("%d of 800 circuits leave a signal without definition, %d let a register "
                "start free\n",
                gaps, free_starts);
    EXPECT_GE(gaps, 600);
    EXPECT_GE(free_starts, 150);
}

} // namespace
