// Registers that start free: every combination of their values is an initial state, for
// exploration and for the proof engine alike. Small circuits where the verdict hangs on the
// start of such a register, the traces that start from the value found, and the stop of
// an exploration that cannot enumerate the initial states.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "check/checks.h"
#include "netlist/build.h"
#include "proof/bmc.h"
#include "proof/circuit.h"
#include "proof/ic3.h"
#include "proof/proof_check.h"
#include "proof/report.h"
#include "proof/session.h"
#include "proof/simulation.h"
#include "proof/vcd.h"

namespace {

// Builds two-register netlists whose output depends on how a free register starts, then puts the
// same question to exhaustive exploration and to the proof engines and compares the answers. Each
// model goes through the builder here into an automaton, which is either explored directly or
// wrapped in a proof session whose circuit also feeds the engines on their own. One table drives
// the verdict comparison, while separate tests pin the exact text of reports, waveform and
// invariant. The last test uses a wider netlist, where the number of initial states doubles with
// each register, to cross the limit on cases.
std::unique_ptr<b_automaton> automaton_of(const netlist& model) {
    built_automaton built = build_automaton(model);
    EXPECT_TRUE(built.automaton) << built.refusal;
    EXPECT_TRUE(built.automaton->sort().empty());
    return std::move(built.automaton);
}

const initial_value free_start = initial_value::free;

// k starts free and keeps its value; c is 0 at the start and 1 ever after; bad = k and c:
// bad is 1 on the second step of the runs where k starts at 1, and never otherwise.
netlist opened_by_its_start() {
    netlist model;
    model.outputs = {"bad"};
    // A register names its next-state signal first, then its own signal, then its start. The
    // signal one is driven to constant 1 by its cover, so c is 1 from the second step on.
    model.registers = {{"kn", "k", free_start}, {"one", "c", initial_value::zero}};
    // In a cover the last name is the signal driven and the last entry of a row is its value;
    // inputs matching no row give 0. The row 1 1 1 therefore makes bad 1 for k=1, c=1 alone.
    model.covers = {{{"k", "kn"}, {{1, 1}}}, {{"one"}, {{1}}}, {{"k", "c", "bad"}, {{1, 1, 1}}}};
    return model;
}

// The same with c held at 0: no start of k makes bad 1.
netlist held_shut() {
    netlist model = opened_by_its_start();
    // Register 1 and cover 1 have to change together: the register now reads cn, and the cover
    // that drove one now drives cn from c. The positions follow the order used in the model this
    // starts from, so reordering the lists there would break this one.
    model.registers[1] = {"cn", "c", initial_value::zero};
    model.covers[1] = {{"c", "cn"}, {{1, 1}}};
    return model;
}

// a and b start free and hold; bad = a and not b, from the first step on.
netlist seen_at_once() {
    netlist model;
    model.outputs = {"bad"};
    model.registers = {{"an", "a", free_start}, {"bn", "b", free_start}};
    // The row 1 0 1 gives bad=1 for a=1, b=0, one of the four initial states. Since both registers
    // hold, the other three starts keep bad at 0 for the whole run.
    model.covers = {
        {{"a", "an"}, {{1, 1}}}, {{"b", "bn"}, {{1, 1}}}, {{"a", "b", "bad"}, {{1, 0, 1}}}};
    return model;
}

using explore_function = int (*)(std::string, b_automaton*, std::list<std::string>, int,
                                 check_run*);

// One model and one check, with the verdict that exploration, ic3 and bmc must all give. The check
// name is also the key that finds the question for the proof engines, so it has to agree with the
// explore function beside it.
struct free_start_case {
    const char* name;
    netlist (*model)();
    const char* check;
    explore_function explore;
    bool verified;
    // When the proof engine finds a run: its steps and the registers at its first step.
    std::size_t steps;
    // Values in the order of the model's registers. Left empty when no run is expected or when
    // several starts would do, and the witness is then not examined.
    std::vector<bool> start;
};

// A start is given where a single one leads to the value asked. For "opened by its start", k=1 c=0
// gives bad=0, then k=1 c=1 gives bad=1: two steps from {true, false}. Always-true already fails
// at step one with c=0, whichever value k has, so its start stays empty. Exists-false on "seen at
// once" is likewise met by three of the four starts.
const free_start_case free_start_cases[] = {
    {"opened by its start",
     opened_by_its_start,
     "always-false",
     check_always_false_property,
     false,
     2,
     {true, false}},
    {"opened by its start",
     opened_by_its_start,
     "backward-always-false",
     check_backward_always_false_property,
     false,
     2,
     {true, false}},
    {"opened by its start",
     opened_by_its_start,
     "exists-true",
     check_exists_true_property,
     true,
     2,
     {true, false}},
    {"opened by its start",
     opened_by_its_start,
     "always-true",
     check_always_true_property,
     false,
     1,
     {}},
    {"held shut", held_shut, "always-false", check_always_false_property, true, 0, {}},
    {"held shut",
     held_shut,
     "backward-always-false",
     check_backward_always_false_property,
     true,
     0,
     {}},
    {"held shut", held_shut, "exists-true", check_exists_true_property, false, 0, {}},
    {"seen at once",
     seen_at_once,
     "always-false",
     check_always_false_property,
     false,
     1,
     {true, false}},
    {"seen at once",
     seen_at_once,
     "exists-true",
     check_exists_true_property,
     true,
     1,
     {true, false}},
    {"seen at once", seen_at_once, "exists-false", check_exists_false_property, true, 1, {}},
};

TEST(FreeStart, EveryMethodDecidesFromEveryInitialState) {
    for (const free_start_case& c : free_start_cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.check);
        std::unique_ptr<b_automaton> automaton = automaton_of(c.model());
        // Exploration returns 1 for a verified check and 0 otherwise; its report is discarded.
        EXPECT_EQ(c.explore("/dev/null", automaton.get(), {}, 0, nullptr), c.verified ? 1 : 0)
            << "explore";
        proof_session session(*automaton);
        const proof_check& check = *proof_check_named(c.check);
        // Both methods ask the same session, so the second answer comes from a session that has
        // already worked on the question.
        for (proof_method method : {proof_method::ic3, proof_method::bmc}) {
            SCOPED_TRACE(method == proof_method::ic3 ? "ic3" : "bmc");
            const proof_answer& answer = session.answer(0, check.value, method);
            const bool reachable = answer.verdict == reach_verdict::reachable;
            // The engines say whether the value can be reached, and the check says what that
            // means. Reaching bad=1 refutes always-false but verifies exists-true. A bmc answer
            // that found no run up to its bound counts here as not reachable, which suffices for
            // two registers: with four states, a shortest run has at most four steps.
            EXPECT_EQ(reachable ? check.verified_when_reachable : !check.verified_when_reachable,
                      c.verified);
            if (!c.start.empty()) {
                // Must stop the test on failure, because the next line reads the first step of a
                // witness that exists only for a reachable value.
                ASSERT_TRUE(reachable);
                EXPECT_EQ(answer.witness.steps.front().registers, c.start);
                // The length is compared for bmc alone, whose runs are shortest ones.
                if (method == proof_method::bmc) {
                    EXPECT_EQ(answer.witness.steps.size(), c.steps);
                }
            }
        }
    }
}

std::string report_of(const sequential_circuit& circuit, const char* check,
                      const proof_answer& answer) {
    std::ostringstream out;
    write_proof_report(out, circuit, *proof_check_named(check), answer);
    return out.str();
}

TEST(FreeStart, TheTraceStartsFromTheValueFound) {
    std::unique_ptr<b_automaton> automaton = automaton_of(opened_by_its_start());
    proof_session session(*automaton);
    const proof_answer& answer = session.answer(0, true, proof_method::bmc);
    // The whole report is compared, including the source of the trace: the random runs of the
    // session find this one before a solver is needed. Any change to the report's wording or
    // spacing shows up here.
    EXPECT_EQ(report_of(session.circuit(), "always-false", answer),
              "CHECK PROPERTY: bad IS ALWAYS FALSE\n"
              "CHECK: always-false\n"
              "METHOD: bmc\n"
              "QUESTION: can a reachable transition give bad the value 1?\n"
              "ANSWER: yes, by a trace of 2 steps (random simulation), a shortest one\n"
              "VERDICT: NOT VERIFIED\n"
              "\n"
              "TRACE: 2 steps from the initial state, one transition each (STEP 0 to STEP 1), "
              "replayed on the model's equations\n"
              "STEP 0\n"
              "  registers: k=1 c=0\n"
              "  inputs:\n"
              "  outputs: bad=0\n"
              "STEP 1\n"
              "  registers: k=1 c=1\n"
              "  inputs:\n"
              "  outputs: bad=1\n"
              "END: bad=1 at step 1\n");
    std::ostringstream waveform;
    write_vcd(waveform, session.circuit(), answer.witness, "m");
    // The initial dump holds one line per signal: 1! is k=1, 0" is c=0 and 0# is bad=0, the same
    // values as STEP 0 above. The header before it is left out of the comparison.
    EXPECT_NE(waveform.str().find("$dumpvars\n1!\n0\"\n0#\n$end\n"), std::string::npos)
        << waveform.str();

    // The engines alone, without the random runs of the session, find the same start.
    ic3_engine ic3(session.circuit());
    const ic3_outcome outcome = ic3.decide(session.circuit().outputs()[0].value);
    ASSERT_TRUE(outcome.reachable);
    // The engine returns only a start and the free values of the steps; simulating the circuit
    // from them yields the registers and outputs to compare.
    const trace by_ic3 = run_from(session.circuit(), {outcome.start, outcome.free_values});
    EXPECT_EQ(by_ic3.steps.front().registers, (std::vector<bool>{true, false}));
    EXPECT_TRUE(by_ic3.steps.back().outputs[0]);
    bmc_engine bmc(session.circuit());
    // Five steps leave room beyond the two that the shortest run needs.
    const auto by_bmc = bmc.shortest_run(session.circuit().outputs()[0].value, 5);
    ASSERT_TRUE(by_bmc);
    EXPECT_EQ(run_from(session.circuit(), *by_bmc).steps.front().registers,
              (std::vector<bool>{true, false}));

    // ic3 proves the check that no start opens, with an invariant over c alone.
    std::unique_ptr<b_automaton> shut = automaton_of(held_shut());
    proof_session proof(*shut);
    const proof_answer& invariant = proof.answer(0, true, proof_method::ic3);
    ASSERT_EQ(invariant.verdict, reach_verdict::unreachable);
    // Only the text from INVARIANT to the end is compared. The clause !c is enough: c starts at 0
    // and keeps its value, and c=0 forces bad=0. Nothing can be said of k, since both its values
    // are initial. If the word were absent, substr would throw and fail the test.
    EXPECT_EQ(report_of(proof.circuit(), "always-false", invariant)
                  .substr(report_of(proof.circuit(), "always-false", invariant).find("INVARIANT")),
              "INVARIANT: 1 clauses over the registers, checked with a fresh solver\n  !c\n");
}

std::string read_report(const char* file) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The running time differs from one run to the next, so the number and its unit are cut out
    // before the text is compared.
    return std::regex_replace(text, std::regex("TERMINATED IN [0-9]+ SECONDS"), "TERMINATED IN");
}

TEST(FreeStart, ExplorationShowsTheStartInTheFirstCondition) {
    std::unique_ptr<b_automaton> automaton = automaton_of(opened_by_its_start());
    EXPECT_EQ(check_always_false_property("free_start.rst", automaton.get(), {}, 0), 0);
    // The first condition, k, picks the start: only runs with k=1 go on to bad. The second step
    // has the condition 1 because the model has no inputs and nothing is left to choose.
    EXPECT_EQ(read_report("free_start.rst"), "CHECK PROPERTY: bad IS ALWAYS FALSE\n"
                                             "\n"
                                             "PATH: 1\n"
                                             "- k  ---> not bad ::\n"
                                             "- 1  ---> bad ::\n"
                                             "\n"
                                             "-----------------------------------------------\n"
                                             "EXPLORATION TERMINATED IN, COVERING 2 REAL STATES:\n"
                                             "   ==> FINDING 1 BAD CASES... \n");
    // Writes to the same file name, and the comparison below expects this report alone, so the
    // check has to replace the earlier contents rather than append to them.
    EXPECT_EQ(check_exh_exists_true_property("free_start.rst", automaton.get(), {"bad"}, 0), 1);
    EXPECT_EQ(read_report("free_start.rst"), "CHECK PROPERTY: bad EXHAUSTIVE EXISTS AS TRUE\n"
                                             "\n"
                                             "PATH: 1\n"
                                             "- k  --->  ::\n"
                                             "- 1  ---> bad ::\n"
                                             "\n"
                                             "-----------------------------------------------\n"
                                             "EXPLORATION TERMINATED IN, COVERING 2 REAL STATES:\n"
                                             "   ==> FINDING 1 GOOD CASES... \n");
}

// n registers that start free and hold their values, and an output that reads them all.
netlist many_free_starts(int n) {
    netlist model;
    model.outputs = {"all"};
    // A single row of n inputs and one output, all 1: for n=2 it is 1 1 1, so the output is 1 only
    // from the start where both registers are 1. The names are added below and must end up as many
    // as the row's entries.
    netlist_cover all{{}, {cover_row(static_cast<std::size_t>(n) + 1, 1)}};
    for (int k = 0; k < n; ++k) {
        const std::string name = "r" + std::to_string(k);
        model.registers.push_back({name + "n", name, free_start});
        model.covers.push_back({{name, name + "n"}, {{1, 1}}});
        all.names.push_back(name);
    }
    // Added after the loop because the driven signal has to be the last name of its cover.
    all.names.push_back("all");
    model.covers.push_back(all);
    return model;
}

// A check that cannot enumerate the initial states within the case limit stops and says
// why; one case fewer than the limit runs to the end.
TEST(FreeStartDeathTest, ExplorationStopsPastTheCaseLimit) {
    struct stop_case {
        int registers;
        std::size_t limit;
        explore_function explore;
        const char* message;
    };
    // The initial states number 2 to the power of the registers: 2048 against 1023, 4 against 3,
    // and 2 against 1. The last two limits are one short, and the single register also covers the
    // singular wording. The anchors make each pattern match the whole error output, not a part of
    // it.
    const stop_case stops[] = {
        {11, 1023, check_always_true_property,
         "^11 registers start free: exploration cannot enumerate the initial states within the "
         "limit of 1023 successor cases. --method ic3 decides this check.\n$"},
        {2, 3, check_exists_false_property,
         "^2 registers start free: exploration cannot enumerate the initial states within the "
         "limit of 3 successor cases. --method ic3 decides this check.\n$"},
        {1, 1, check_exh_exists_true_property,
         "^1 register starts free: exploration cannot enumerate the initial states within the "
         "limit of 1 successor cases. --method ic3 decides this check.\n$"},
    };
    for (const stop_case& c : stops) {
        SCOPED_TRACE(c.message);
        std::unique_ptr<b_automaton> automaton = automaton_of(many_free_starts(c.registers));
        check_run run;
        run.case_limit = c.limit;
        // The exit happens in a child process, so the automaton and the run are still usable here
        // for the second exploration.
        EXPECT_EXIT(c.explore("/dev/null", automaton.get(), {"all"}, 0, &run),
                    testing::ExitedWithCode(1), c.message);
        // Exactly as many cases as there are initial states, which must be enough to finish.
        run.case_limit = std::size_t{1} << c.registers;
        // Always-true fails because a start with some register at 0 gives all=0. That same start
        // satisfies exists-false, and the start with every register at 1 satisfies the exhaustive
        // exists-true, so both return 1.
        EXPECT_EQ(c.explore("/dev/null", automaton.get(), {"all"}, 0, &run),
                  c.explore == check_always_true_property ? 0 : 1);
    }
}

} // namespace
