// The two checks every answer passes: a broken trace fails its replay and a wrong invariant
// fails its check, each with an internal error that says what is wrong.
#include <gtest/gtest.h>

#include <functional>

#include "proof/certificate.h"
#include "proof/internal_error.h"
#include "proof/replay.h"
#include "proof/session.h"
#include "table_model.h"

namespace {

// Turns the outcome of a replay into text that can be compared: an empty string when output 0 is
// shown reaching 1, otherwise the message of the internal error. Exceptions of other types pass
// through and fail the test.
std::string replay_error(b_automaton& automaton, const trace& run) {
    try {
        replay_trace(automaton, run, 0, true);
    } catch (const proof_internal_error& error) {
        return error.what();
    }
    return "";
}

TEST(Certificates, BrokenTracesFailTheirReplay) {
    std::unique_ptr<test_model> model = build_table_model(enabled_counter());
    b_automaton& automaton = *model->automaton();
    proof_session session(automaton);
    const trace good = session.answer(0, true, proof_method::bmc).witness;
    // The cases below index steps 0 to 3 directly, so the length is asserted before any of them
    // runs.
    ASSERT_EQ(good.steps.size(), 4U);
    EXPECT_EQ(replay_error(automaton, good), "");

    struct broken_case {
        const char* what;
        std::function<void(trace&)> break_it;
        std::string error;
    };
    const std::string prefix = "internal error: the trace does not replay: ";
    // An edit may be reported at a later step than the one it touches: clearing the free value of
    // step 0 is noticed at step 1, where r0 no longer follows from its next-state signal. Dropping
    // the last step leaves every remaining transition valid, so only the final value of the output
    // is missed.
    const std::vector<broken_case> cases = {
        {"an output", [](trace& t) { t.steps[3].outputs[0] = false; },
         "at step 3, output three is 0 in the trace but not in the model"},
        {"a register", [](trace& t) { t.steps[2].registers[0] = !t.steps[2].registers[0]; },
         "at step 2, register r0 does not hold the value its next-state signal gave it"},
        {"the initial state", [](trace& t) { t.steps[0].registers[1] = true; },
         "register r1 does not start at its initial value"},
        {"a free value", [](trace& t) { t.steps[0].free_values[0] = false; },
         "at step 1, register r0 does not hold the value its next-state signal gave it"},
        {"the last step", [](trace& t) { t.steps.pop_back(); },
         "its last step does not give output three the value 1"},
        {"the free signals", [](trace& t) { t.free_variables.push_back(0); },
         "its free signals are not the model's"},
        {"every step", [](trace& t) { t.steps.clear(); }, "it has no step"},
    };
    for (const broken_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case edits a fresh copy, so one breakage cannot hide or cause the error of the
        // next.
        trace broken = good;
        c.break_it(broken);
        EXPECT_EQ(replay_error(automaton, broken), prefix + c.error);
    }
}

TEST(Certificates, WrongInvariantsFailTheirCheck) {
    std::unique_ptr<test_model> model = build_table_model(decade_counter());
    b_automaton& automaton = *model->automaton();
    proof_session session(automaton);
    // The invariant is a conjunction of clauses, each a disjunction of register and value pairs;
    // it certifies that output 0 never becomes 1.
    const std::vector<invariant_clause> good = session.answer(0, true, proof_method::ic3).invariant;
    EXPECT_NO_THROW(check_invariant(automaton, good, 0, true));

    struct wrong_case {
        const char* what;
        std::vector<invariant_clause> invariant;
        std::string error;
    };
    const std::string prefix = "internal error: the invariant does not check: ";
    // The second row excludes only state 12 (r3 and r2 at 1, r1 and r0 at 0). State 11 satisfies
    // it through r0, yet steps to 12, so the clause is not inductive. An empty list holds in every
    // state, 12 included, and so proves nothing. Registers are numbered 0 to 3, which makes 4
    // unknown.
    const std::vector<wrong_case> cases = {
        {"false initially", {{{0, true}}}, "the initial state does not satisfy r0"},
        {"not inductive",
         {{{0, true}, {1, true}, {2, false}, {3, false}}},
         "a transition leaves r0 + r1 + !r2 + !r3"},
        {"too weak", {}, "a state that satisfies it gives output twelve the value 1"},
        {"unknown register", {{{4, true}}}, "a clause names a register the model does not have"},
    };
    for (const wrong_case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            check_invariant(automaton, c.invariant, 0, true);
            // Reached only if check_invariant returned without throwing. The failure is not fatal,
            // so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const proof_internal_error& error) {
            EXPECT_EQ(error.what(), prefix + c.error);
        }
    }
}

} // namespace
