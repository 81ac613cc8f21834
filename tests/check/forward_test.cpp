// The four forward checks: whole reports of small models, verdicts in the corner cases,
// the figures given to the caller, and the abort on too many successor cases.
#include <gtest/gtest.h>

#include <vector>

#include "check/checks.h"
#include "test_model.h"
#include "text_file.h"

namespace {

using check_function = int (*)(std::string, b_automaton*, std::list<std::string>, int, check_run*);

// The expected report comes in three pieces, so that two checks which walk the same paths can
// share one path text and differ in header and summary.
struct report_case {
    // Becomes the last part of the generated test name, so it must be unique in the suite and hold
    // no spaces or punctuation.
    const char* name;
    check_function check;
    // An always-check returns 0 once it has a bad case, an exists-check returns 1 once it has a
    // good one; so the same paths give opposite verdicts.
    int verdict;
    const char* header;  // after the property's name
    const char* paths;   // the path blocks
    const char* summary; // the two closing lines
};

// Register r fed by d = a, output o = r, r starts at 0.
class OneRegisterChecks : public testing::TestWithParam<report_case> {};

// The pieces are joined and compared as one text, elapsed time included, so the model has to stay
// small enough for the report to say 0 seconds.
TEST_P(OneRegisterChecks, WriteTheWholeReport) {
    test_model model{{{"r", "d", 0}}, {"a"}, {"o"}};
    model.define("d", model.var("a"));
    model.define("o", model.var("r"));
    // Index 0 is o, the model's single output. The null last argument asks for no figures; the
    // verdict and the file are all that is compared.
    EXPECT_EQ(GetParam().check("one.rst", model.automaton(), {"o"}, 0, nullptr),
              GetParam().verdict);
    EXPECT_EQ(read_text_file("one.rst"), std::string("CHECK PROPERTY: o") + GetParam().header +
                                             "\n\n" + GetParam().paths + GetParam().summary);
}

// From the initial state both cases give o = 0, then r = 1 gives o = 1 on both inputs.
const char* const paths_to_o_true = "PATH: 1\n"
                                    "- a  ---> not o ::\n"
                                    "- a  ---> o ::\n"
                                    "\n"
                                    "-----------------------------------------------\n"
                                    "PATH: 2\n"
                                    "- a  ---> not o ::\n"
                                    "- not a  ---> o ::\n"
                                    "\n"
                                    "-----------------------------------------------\n";
// With r = 0 the output is 0 on both inputs. For a check that looks for o = 0 each first step is
// already a finding and ends its path, so no successor is queued and the summary counts 0 states.
const char* const first_steps = "PATH: 1\n"
                                "- a  ---> not o ::\n"
                                "\n"
                                "-----------------------------------------------\n"
                                "PATH: 2\n"
                                "- not a  ---> not o ::\n"
                                "\n"
                                "-----------------------------------------------\n";

// Always-false and exists-true both look for o = 1 and share their paths. Neither first step is a
// finding, so a = 1 queues r = 1 and a = 0 queues r = 0, which makes 2 states. From r = 1 both
// inputs give o = 1, hence 2 findings.
INSTANTIATE_TEST_SUITE_P(
    Reports, OneRegisterChecks,
    testing::Values(
        report_case{"AlwaysFalse", check_always_false_property, 0, " IS ALWAYS FALSE",
                    paths_to_o_true,
                    "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 2 REAL STATES:\n"
                    "   ==> FINDING 2 BAD CASES... \n"},
        report_case{"ExistsTrue", check_exists_true_property, 1, " EXISTS AS TRUE", paths_to_o_true,
                    "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 2 REAL STATES:\n"
                    "   ==> FINDING 2 GOOD CASES... \n"},
        report_case{"AlwaysTrue", check_always_true_property, 0, " IS ALWAYS TRUE", first_steps,
                    "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 0 REAL STATES:\n"
                    "   ==> FINDING 2 BAD CASES... \n"},
        report_case{"ExistsFalse", check_exists_false_property, 1, " EXISTS AS FALSE", first_steps,
                    "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 0 REAL STATES:\n"
                    "   ==> FINDING 2 GOOD CASES... \n"}),
    [](const testing::TestParamInfo<report_case>& info) { return info.param.name; });

// Outputs y = a AND b and z = a AND NOT b, no register: z is true for a = 1, b = 0.
class TwoGateModel : public testing::Test {
protected:
    test_model model{{}, {"a", "b"}, {"y", "z"}};

    // Runs after the model is built and before the test body, so both equations are in place when
    // the body asks for the automaton.
    void SetUp() override {
        bddpp_manager* m = model.manager();
        model.define("y", m->Bdd_and(model.var("a"), model.var("b")));
        model.define("z", m->Bdd_and(model.var("a"), m->Bdd_not(model.var("b"))));
    }
};

// On the negation of a.b, y is 0 throughout but z is not: it is 1 for a = 1, b = 0 and 0 for a =
// 0. That negation must therefore be split further, or the case with z true would be missed.
TEST_F(TwoGateModel, AnOutputTrueOnPartOfASplitIsFound) {
    const int z = model.output("z");
    EXPECT_EQ(check_always_false_property("two.rst", model.automaton(), {}, z), 0);
    EXPECT_EQ(check_exists_true_property("two.rst", model.automaton(), {}, z), 1);
    // The second check has replaced the report of the first. Path 1 finds z from the initial
    // state; path 2 first takes a.b, which enters the one state there is, and finds z again from
    // it. This gives 1 state and 2 findings.
    EXPECT_EQ(read_text_file("two.rst"),
              "CHECK PROPERTY: z EXISTS AS TRUE\n"
              "\n"
              "PATH: 1\n"
              "- a and not b  ---> not y and z ::\n"
              "\n"
              "-----------------------------------------------\n"
              "PATH: 2\n"
              "- a and b  ---> y and not z ::\n"
              "- a and not b  ---> not y and z ::\n"
              "\n"
              "-----------------------------------------------\n"
              "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 1 REAL STATES:\n"
              "   ==> FINDING 2 GOOD CASES... \n");
}

// Where every equation agrees on the negation of a split cube, the negation stays one
// case and the report keeps its single line for it.
TEST(ForwardChecks, ANegatedCubeOnWhichEquationsAgreeStaysOneLine) {
    test_model model{{}, {"a", "b"}, {"y"}};
    model.define("y", model.manager()->Bdd_and(model.var("a"), model.var("b")));
    // y is the sole equation and is 0 on all of the negation of a.b, so nothing forces a split
    // into a.!b and !a. The case that is no finding enters the single state, from which a.b is
    // found a second time.
    EXPECT_EQ(check_exists_true_property("agree.rst", model.automaton(), {}, 0), 1);
    EXPECT_EQ(read_text_file("agree.rst"),
              "CHECK PROPERTY: y EXISTS AS TRUE\n"
              "\n"
              "PATH: 1\n"
              "- a and b  ---> y ::\n"
              "\n"
              "-----------------------------------------------\n"
              "PATH: 2\n"
              "- not b or not a  ---> not y ::\n"
              "- a and b  ---> y ::\n"
              "\n"
              "-----------------------------------------------\n"
              "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 1 REAL STATES:\n"
              "   ==> FINDING 2 GOOD CASES... \n");
}

// Each field is 1 when the property holds and 0 when it does not. The expected values are written
// as bare lists in this field order, so reordering the fields would silently change what the tests
// compare.
struct verdicts {
    int always_true;
    int always_false;
    int exists_true;
    int exists_false;
};

// The calls in a braced list run from left to right and share one file, so afterwards it holds the
// exists-false report.
verdicts all_verdicts(b_automaton* automaton, int index) {
    return {check_always_true_property("v.rst", automaton, {}, index),
            check_always_false_property("v.rst", automaton, {}, index),
            check_exists_true_property("v.rst", automaton, {}, index),
            check_exists_false_property("v.rst", automaton, {}, index)};
}

// Compares field by field with a label, so a failure names the check and the remaining ones are
// still compared.
void expect_verdicts(const verdicts& got, const verdicts& expected) {
    EXPECT_EQ(got.always_true, expected.always_true) << "always true";
    EXPECT_EQ(got.always_false, expected.always_false) << "always false";
    EXPECT_EQ(got.exists_true, expected.exists_true) << "exists true";
    EXPECT_EQ(got.exists_false, expected.exists_false) << "exists false";
}

TEST(ForwardChecks, AConstantFalseOutputIsAlwaysFalseAndNeverTrue) {
    test_model model{{{"r", "d", 0}}, {"a"}, {"o"}};
    model.define("d", model.var("a"));
    model.define("o", model.manager()->Bdd_zero());
    expect_verdicts(all_verdicts(model.automaton(), 0), {0, 1, 0, 1});
    // Runs again into a file of its own, since the shared one ends with another check's report. No
    // transition is a finding, so no path is printed and exploration goes on until both r = 1 and
    // r = 0 have been entered.
    check_always_false_property("zero.rst", model.automaton(), {}, 0);
    EXPECT_EQ(read_text_file("zero.rst"),
              "CHECK PROPERTY: o IS ALWAYS FALSE\n"
              "\n"
              "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 2 REAL STATES:\n"
              "   ==> FINDING 0 BAD CASES... \n");
}

TEST(ForwardChecks, OtherOutputsDoNotMatterToTheProperty) {
    // p = a is true and q = NOT a false on the same transitions.
    test_model model{{}, {"a"}, {"p", "q"}};
    model.define("p", model.var("a"));
    model.define("q", model.manager()->Bdd_not(model.var("a")));
    // Each output takes both values, p = 1 with q = 0 for a = 1 and the reverse for a = 0. Hence
    // neither always-check holds and both exists-checks do, for either output.
    expect_verdicts(all_verdicts(model.automaton(), model.output("p")), {0, 0, 1, 1});
    expect_verdicts(all_verdicts(model.automaton(), model.output("q")), {0, 0, 1, 1});
}

// A signal without equation has no value, so it counts as a bad case for both always-checks and as
// a good case for neither exists-check. Exists-false is thus not simply the opposite of
// always-true here: both are 0.
TEST(ForwardChecks, AnUndefinedOutputIsNeverKnown) {
    test_model model{{{"r", "d", 0}}, {"a"}, {"o", "u"}};
    model.define("d", model.var("a"));
    model.define("o", model.var("r"));
    expect_verdicts(all_verdicts(model.automaton(), model.output("u")), {0, 0, 0, 0});
}

TEST(ForwardChecks, TheInitialStateReachedAgainIsExploredOnceMore) {
    // r toggles from 0; o = NOT r AND a is true only from the initial state.
    test_model model{{{"r", "d", 0}}, {"a"}, {"o"}};
    bddpp_manager* m = model.manager();
    model.define("d", m->Bdd_not(model.var("r")));
    model.define("o", m->Bdd_and(m->Bdd_not(model.var("r")), model.var("a")));
    check_run run;
    EXPECT_EQ(check_exists_true_property("again.rst", model.automaton(), {}, 0, &run), 1);
    // The initial state is not counted until a transition enters it. From r = 0, a = 1 is a
    // finding and a = 0 enters r = 1; from there one case covers both inputs and enters r = 0.
    // That makes 2 states, and a = 1 is found once more from r = 0.
    EXPECT_EQ(run.states, 2);
    EXPECT_EQ(run.findings, 2);
    EXPECT_EQ(read_text_file("again.rst"),
              "CHECK PROPERTY: o EXISTS AS TRUE\n"
              "\n"
              "PATH: 1\n"
              "- a  ---> o ::\n"
              "\n"
              "-----------------------------------------------\n"
              "PATH: 2\n"
              "- not a  ---> not o ::\n"
              "- 1  ---> not o ::\n"
              "- a  ---> o ::\n"
              "\n"
              "-----------------------------------------------\n"
              "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 2 REAL STATES:\n"
              "   ==> FINDING 2 GOOD CASES... \n");
}

TEST(ForwardChecks, AModelWithoutRegistersExploresItsStateTwice) {
    test_model model{{}, {"a"}, {"o"}};
    model.define("o", model.var("a"));
    check_run run;
    std::vector<long> explored;
    // Keeps the running count of each progress call and ignores the second argument. It must be
    // set before the check starts.
    run.progress = [&explored](long count, std::size_t) { explored.push_back(count); };
    EXPECT_EQ(check_always_true_property("flat.rst", model.automaton(), {}, 0, &run), 0);
    EXPECT_EQ(run.states, 1);
    EXPECT_EQ(run.findings, 2);
    // The single state is explored first as the initial one, then once more after a = 1 enters it.
    // A further a = 1 leads to a state already entered, so the count stops at 2 while the number
    // of states is 1.
    EXPECT_EQ(explored, (std::vector<long>{1, 2}));
}

// Both checks look for o = 0 and walk the same paths, so the header and the words GOOD CASES tell
// which report is in the file. Appending instead of replacing would leave two reports and fail the
// comparison.
TEST(ForwardChecks, EachCheckReplacesThePreviousReport) {
    test_model model{{}, {"a"}, {"o"}};
    model.define("o", model.var("a"));
    check_always_true_property("replace.rst", model.automaton(), {}, 0);
    check_exists_false_property("replace.rst", model.automaton(), {}, 0);
    EXPECT_EQ(read_text_file("replace.rst"),
              "CHECK PROPERTY: o EXISTS AS FALSE\n"
              "\n"
              "PATH: 1\n"
              "- not a  ---> not o ::\n"
              "\n"
              "-----------------------------------------------\n"
              "PATH: 2\n"
              "- a  ---> o ::\n"
              "- not a  ---> not o ::\n"
              "\n"
              "-----------------------------------------------\n"
              "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 1 REAL STATES:\n"
              "   ==> FINDING 2 GOOD CASES... \n");
}

TEST(ForwardChecks, AReportThatCannotBeWrittenDoesNotStopTheCheck) {
    test_model model{{}, {"a"}, {"o"}};
    model.define("o", model.var("a"));
    check_run run;
    // The folder must not exist where the tests run. Verdict and findings come from the
    // exploration, so they are the same as with a writable report: a = 1 is found from the initial
    // state and again after a = 0 enters it.
    EXPECT_EQ(check_exists_true_property("no-such-folder/x.rst", model.automaton(), {}, 0, &run),
              1);
    EXPECT_EQ(run.findings, 2);
}

TEST(ForwardChecksDeathTest, TooManySuccessorCasesEndTheProgram) {
    // The parity of eleven inputs needs one case per input valuation.
    std::set<std::string> inputs;
    // The letters a to k give eleven inputs, thus 2048 valuations. Flipping any one input changes
    // the parity, so no two neighbouring valuations can share a case.
    for (char c = 'a'; c <= 'k'; ++c) {
        inputs.insert(std::string(1, c));
    }
    test_model model{{}, inputs, {"y"}};
    bddpp_manager* m = model.manager();
    // Zero leaves the other operand of an exclusive or unchanged, so it is the right start for the
    // fold.
    bdd parity = m->Bdd_zero();
    for (const std::string& input : inputs) {
        parity = m->Bdd_xor(parity, model.var(input));
    }
    model.define("y", parity);
    // The check runs in a child process, so its exit with code 1 does not end the test program.
    // The pattern is matched against what the child writes to standard error, and its dots match
    // any character.
    EXPECT_EXIT(check_always_true_property("many.rst", model.automaton(), {}, 0),
                testing::ExitedWithCode(1), "^Too many next states! aborting ...\n$");
}

} // namespace
