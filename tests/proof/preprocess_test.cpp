// The reduction the SAT-based engines work on: constants, equivalent and irrelevant
// registers taken away, and what the engines find there brought back to the model, where
// traces replay and invariants check.
#include <gtest/gtest.h>

#include <limits>

#include "proof/bmc.h"
#include "proof/certificate.h"
#include "proof/circuit.h"
#include "proof/internal_error.h"
#include "proof/preprocess.h"
#include "proof/replay.h"
#include "proof/session.h"
#include "proof/simulation.h"
#include "proof/ternary_constants.h"
#include "random_netlist.h"

namespace {

constexpr std::uint64_t unlimited_effort = std::numeric_limits<std::uint64_t>::max();

// r0 toggles with input i0, r1 is a copy of it and r2 its opposite; r3 starts at 0 and
// stays there; r4 toggles and nothing reads it. o0 = r1 & r2 is never 1, which only the
// equivalences show; o1 = r3 | r1 is 1 after one step.
netlist redundant_registers() {
    netlist circuit;
    circuit.registers = 5;
    circuit.inputs = 1;
    circuit.initial_values = {0, 0, 1, 0, 0};
    const int i0 = 5;
    circuit.locals = {{gate_kind::xor_gate, 0, i0}}; // signal 6: r0's next value
    circuit.next_states = {{gate_kind::xor_gate, 0, i0},
                           {gate_kind::xor_gate, 1, i0},
                           {gate_kind::not_gate, 6, 6},
                           {gate_kind::and_gate, 3, i0},
                           {gate_kind::not_gate, 4, 4}};
    circuit.outputs = {{gate_kind::and_gate, 1, 2}, {gate_kind::or_gate, 3, 1}};
    return circuit;
}

std::vector<aig_literal> every_question(const sequential_circuit& circuit) {
    std::vector<aig_literal> roots;
    for (int j = 0; j < static_cast<int>(circuit.outputs().size()); ++j) {
        roots.push_back(circuit.checked_value(j, false));
        roots.push_back(circuit.checked_value(j, true));
    }
    return roots;
}

TEST(Preprocess, TernarySimulationFindsTheRegistersStuckAtTheirInitialValue) {
    std::unique_ptr<test_model> model = build_model(redundant_registers());
    const sequential_circuit circuit(*model->automaton());
    const std::vector<std::optional<bool>> constants = constant_registers(circuit);
    ASSERT_EQ(constants.size(), 5U);
    EXPECT_EQ(constants[3], std::optional<bool>(false));
    for (int k : {0, 1, 2, 4}) {
        EXPECT_FALSE(constants[static_cast<std::size_t>(k)]) << k;
    }
    // A register that starts free is never constant, whatever its logic.
    netlist free_start = redundant_registers();
    free_start.initial_values[3] = 2;
    std::unique_ptr<test_model> free_model = build_model(free_start);
    EXPECT_FALSE(constant_registers(sequential_circuit(*free_model->automaton()))[3]);
}

TEST(Preprocess, ConstantEquivalentAndIrrelevantRegistersAreTakenAway) {
    std::unique_ptr<test_model> model = build_model(redundant_registers());
    b_automaton& automaton = *model->automaton();
    const sequential_circuit circuit(automaton);
    const reduced_circuit reduced(circuit, every_question(circuit), unlimited_effort);
    EXPECT_EQ(reduced.constant_count(), 1);
    EXPECT_EQ(reduced.merged_count(), 2);
    ASSERT_EQ(reduced.circuit().registers().size(), 1U);
    EXPECT_EQ(reduced.original_register(0), 0);
    // o0 = r1 & r2 is r0 & !r0 once the registers are merged.
    EXPECT_EQ(reduced.literal(circuit.checked_value(0, true)), and_inverter_graph::false_literal);
    // The facts hold on the model, and with them the reduced circuit's empty invariant
    // excludes o0 = 1, which it does not without them.
    check_inductive(automaton, reduced.facts());
    check_invariant(automaton, reduced.facts(), 0, true);
    EXPECT_THROW(check_invariant(automaton, {}, 0, true), proof_internal_error);
}

// The search for equivalences is bounded by a count, not a time: past it, only the constants
// are used, and the circuit stays a sound stand-in for the model.
TEST(Preprocess, EquivalencesBeyondTheEffortAreLeftOut) {
    std::unique_ptr<test_model> model = build_model(redundant_registers());
    b_automaton& automaton = *model->automaton();
    const sequential_circuit circuit(automaton);
    const reduced_circuit reduced(circuit, every_question(circuit), 0);
    EXPECT_EQ(reduced.constant_count(), 1);
    EXPECT_EQ(reduced.merged_count(), 0);
    EXPECT_EQ(reduced.circuit().registers().size(), 3U);
    EXPECT_NE(reduced.literal(circuit.checked_value(0, true)), and_inverter_graph::false_literal);
    check_inductive(automaton, reduced.facts());
    // Enough for a round of random steps and not for the solver: the classes are not
    // proved, nothing merged.
    const reduced_circuit partial(circuit, every_question(circuit),
                                  static_cast<std::uint64_t>(circuit.graph().node_count()));
    EXPECT_EQ(partial.merged_count(), 0);
}

TEST(Preprocess, RunsOfTheReducedCircuitReplayOnTheModel) {
    std::unique_ptr<test_model> model = build_model(redundant_registers());
    b_automaton& automaton = *model->automaton();
    const sequential_circuit circuit(automaton);
    const reduced_circuit reduced(circuit, every_question(circuit), unlimited_effort);
    bmc_engine bmc(reduced.circuit());
    const auto run = bmc.shortest_run(reduced.literal(circuit.checked_value(1, true)), 10);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->free_values.size(), 2U);
    const run_choices original = reduced.original_run(*run);
    EXPECT_EQ(original.free_values.front().size(), circuit.free_signals().size());
    const trace replayed = run_from(circuit, original);
    ASSERT_EQ(replayed.steps.size(), 2U);
    // Every register of the model has its value, the ones taken away included.
    EXPECT_EQ(replayed.steps.back().registers.size(), 5U);
    replay_trace(automaton, replayed, 1, true);
}

// Through the session: every method answers on the reduced circuit; the session replays
// each trace and checks each invariant on the model, and the invariant of o0 = 1 needs the
// equivalences.
TEST(Preprocess, SessionAnswersOnTheReducedCircuitCheckOnTheModel) {
    std::unique_ptr<test_model> model = build_model(redundant_registers());
    proof_session session(*model->automaton(), 50, 0);
    const proof_answer& ic3 = session.answer(0, true, proof_method::ic3);
    EXPECT_EQ(ic3.verdict, reach_verdict::unreachable);
    EXPECT_FALSE(ic3.invariant.empty());
    EXPECT_EQ(session.answer(0, true, proof_method::kind).verdict, reach_verdict::unreachable);
    EXPECT_EQ(session.answer(0, true, proof_method::bmc).verdict, reach_verdict::bounded);
    for (proof_method method : {proof_method::ic3, proof_method::bmc, proof_method::kind}) {
        const proof_answer& answer = session.answer(1, true, method);
        ASSERT_EQ(answer.verdict, reach_verdict::reachable);
        EXPECT_EQ(answer.witness.steps.size(), 2U);
        EXPECT_EQ(answer.witness.steps.back().registers.size(), 5U);
    }
}

} // namespace
