// Circuits made to show one behaviour each: signals without equation (an output never has
// a value, a register fed by one takes any value after the initial state, any other is
// free at every step); a property that only an inductive strengthening proves; a run of
// more than twenty steps that random runs do not find.
#include <gtest/gtest.h>

#include "proof/certificate.h"
#include "proof/internal_error.h"
#include "proof/proof_check.h"
#include "proof/session.h"
#include "table_model.h"

namespace {

TEST(CraftedModels, SignalsWithoutEquationKeepTheirMeaning) {
    // Register r (initially 0) is fed by n, which has no equation: it takes any value after
    // the initial state. Output o shows r; output u has no equation, so it never has a
    // value; output v reads the local g, which has no equation and is free at every step.
    test_model model({{"r", "n", 0}}, {}, {"o", "u", "v"}, {"g"});
    model.define("o", model.var("r"));
    model.define("v", model.var("g"));
    proof_session session(*model.automaton());
    const int o = model.output("o");
    const int u = model.output("u");
    const int v = model.output("v");
    struct expected_run {
        int output;
        bool value;
        std::size_t steps; // 0: the output has no value
    };
    for (const expected_run& c :
         {expected_run{o, true, 2}, expected_run{o, false, 1}, expected_run{v, true, 1},
          expected_run{v, false, 1}, expected_run{u, true, 0}, expected_run{u, false, 0}}) {
        for (proof_method method : {proof_method::bmc, proof_method::ic3}) {
            SCOPED_TRACE(std::to_string(c.output) + " " + std::to_string(c.value));
            const proof_answer& answer = session.answer(c.output, c.value, method);
            if (c.steps == 0) {
                EXPECT_EQ(answer.verdict, reach_verdict::no_value);
                // One transition that leaves u without value, for the always-checks.
                EXPECT_EQ(answer.witness.steps.size(), 1U);
                continue;
            }
            ASSERT_EQ(answer.verdict, reach_verdict::reachable);
            if (method == proof_method::bmc) {
                EXPECT_EQ(answer.witness.steps.size(), c.steps);
            }
        }
    }
    // Every check fails on u; its trace shows only where a check fails on every transition.
    for (const char* name :
         {"always-true", "always-false", "exists-true", "exists-false", "backward-always-false"}) {
        SCOPED_TRACE(name);
        const proof_check& check = *proof_check_named(name);
        const proof_answer& answer = session.answer(u, check.value, proof_method::ic3);
        EXPECT_EQ(verdict_of(check, answer), check_verdict::not_verified);
        EXPECT_EQ(shows_trace(check, answer), !check.verified_when_reachable);
    }
    // n and g are the free signals (u is read by nothing); o = 1 needs n = 1 at the first
    // step.
    const trace& run = session.answer(o, true, proof_method::bmc).witness;
    const long n = model.manager()->Index_var_by_name("n");
    const long g = model.manager()->Index_var_by_name("g");
    EXPECT_EQ(run.free_variables, (std::vector<long>{n, g}));
    EXPECT_TRUE(run.steps[0].free_values[0]);
}

TEST(CraftedModels, AnOutputWithoutEquationThatLogicReadsIsFreeThereOnly) {
    // w has no equation, and output z reads it: as z's operand w is free at every step,
    // as an output it has no value.
    test_model model({}, {"a"}, {"w", "z"});
    model.define("z", model.manager()->Bdd_and(model.var("w"), model.var("a")));
    proof_session session(*model.automaton());
    const int w = model.output("w");
    const int z = model.output("z");
    EXPECT_EQ(session.answer(w, true, proof_method::ic3).verdict, reach_verdict::no_value);
    const proof_answer& z_true = session.answer(z, true, proof_method::bmc);
    ASSERT_EQ(z_true.verdict, reach_verdict::reachable);
    EXPECT_EQ(z_true.witness.free_variables.size(), 2U);
    EXPECT_EQ(session.answer(z, false, proof_method::ic3).verdict, reach_verdict::reachable);
}

TEST(CraftedModels, PropertyThatNeedsAnInductiveStrengtheningIsProved) {
    std::unique_ptr<test_model> model = build_table_model(decade_counter());
    proof_session session(*model->automaton());
    const proof_answer& proof = session.answer(0, true, proof_method::ic3);
    ASSERT_EQ(proof.verdict, reach_verdict::unreachable);
    EXPECT_GE(proof.invariant.size(), 2U);
    EXPECT_EQ(session.answer(0, true, proof_method::bmc).verdict, reach_verdict::bounded);

    // The property alone is no invariant: 11 steps to 12.
    const invariant_clause not_twelve{{0, true}, {1, true}, {2, false}, {3, false}};
    EXPECT_THROW(check_invariant(*model->automaton(), {not_twelve}, 0, true), proof_internal_error);
}

// A lock that opens after 22 correct inputs in a row (a wrong one starts over): open is
// first 1 at step 23, and one random run in 4 million gets there.
table_behaviour combination_lock() {
    table_behaviour lock;
    lock.registers = 5;
    lock.inputs = 1;
    lock.outputs = {"open"};
    lock.next = [](unsigned s, unsigned in) {
        const unsigned secret = ((s * 7 + 3) >> 2) & 1U;
        return s >= 22 ? 22U : in == secret ? s + 1 : 0U;
    };
    lock.output = [](int, unsigned s, unsigned) { return s == 22; };
    return lock;
}

TEST(CraftedModels, RunsLongerThanTwentyStepsAreFound) {
    const table_behaviour lock = combination_lock();
    ASSERT_EQ(shortest_run_steps(lock, 0, true), 23);
    std::unique_ptr<test_model> model = build_table_model(lock);
    proof_session session(*model->automaton());

    const proof_answer& ic3 = session.answer(0, true, proof_method::ic3);
    ASSERT_EQ(ic3.verdict, reach_verdict::reachable);
    EXPECT_EQ(ic3.found_by, "ic3");
    EXPECT_GE(ic3.witness.steps.size(), 23U);

    const proof_answer& bmc = session.answer(0, true, proof_method::bmc);
    ASSERT_EQ(bmc.verdict, reach_verdict::reachable);
    EXPECT_EQ(bmc.witness.steps.size(), 23U);

    proof_session shallow(*model->automaton(), 22);
    const proof_answer& bounded = shallow.answer(0, true, proof_method::bmc);
    EXPECT_EQ(bounded.verdict, reach_verdict::bounded);
    EXPECT_EQ(bounded.bound, 22);
}

} // namespace
