// The path record (union of states, copies, path lines) and the report layout.
#include <gtest/gtest.h>

#include <sstream>

#include "base/process.h"
#include "bdd/bdd.h"
#include "check/context.h"
#include "check/report.h"
#include "text_file.h"

namespace {

class ContextTest : public testing::Test {
protected:
    // The manager must be declared before the variables: members are initialized in declaration
    // order and destroyed in reverse, so the bdds are built from a live manager and go before it
    // does. The order of the variables also sets the order of literals in printed products.
    bddpp_manager m;
    bdd r = m.New_var_last("r");
    bdd a = m.New_var_last("a");
    bdd b = m.New_var_last("b");
    bdd o = m.New_var_last("o");

    // Gives the path its manager before its first state. The result has a state but no transition,
    // so it prints as empty text.
    FSM_context started(const bdd& state) {
        FSM_context path;
        path.define_manager(&m);
        path.add_state(state);
        return path;
    }
    std::string printed(const FSM_context& path) {
        std::ostringstream text;
        path.print(text);
        return text.str();
    }
};

TEST_F(ContextTest, VisitedIsTheUnionOfThePathStates) {
    FSM_context path = started(m.Bdd_not(r));
    EXPECT_EQ(path.visited(), m.Bdd_not(r));
    EXPECT_EQ(path.last_state(), m.Bdd_not(r));
    EXPECT_FALSE(path.state_already_fund(r));

    // The arguments are the input condition, the outputs and the state reached. The union becomes
    // !r + r, which is the constant true, so from here every state counts as visited.
    path.add_trans(a, o, r);
    EXPECT_EQ(path.visited(), m.Bdd_one());
    EXPECT_EQ(path.last_state(), r);
    EXPECT_TRUE(path.state_already_fund(r));
    EXPECT_TRUE(path.state_already_fund(m.Bdd_not(r)));
}

TEST_F(ContextTest, ExtendingACopyLeavesTheOriginalAlone) {
    FSM_context original = started(m.Bdd_not(r));
    // Returning to !r adds a transition without enlarging the union, which is why visited() is
    // still !r further down.
    original.add_trans(a, o, m.Bdd_not(r));
    FSM_context copy = original;
    copy.add_trans(b, m.Bdd_not(o), r);

    EXPECT_EQ(original.transition_count(), 1);
    EXPECT_EQ(original.last_state(), m.Bdd_not(r));
    EXPECT_EQ(original.visited(), m.Bdd_not(r));
    EXPECT_EQ(printed(original), "- a  ---> o ::\n");
    EXPECT_EQ(copy.transition_count(), 2);
    EXPECT_EQ(printed(copy), "- a  ---> o ::\n- b  ---> not o ::\n");

    // Covers assignment as well as copy construction: the later add_trans on the source must not
    // show up in the assigned path.
    FSM_context assigned;
    assigned = copy;
    copy.add_trans(a, o, r);
    EXPECT_EQ(printed(assigned), "- a  ---> o ::\n- b  ---> not o ::\n");
}

TEST_F(ContextTest, PathLinesWriteConstantsAndSumsOfProducts) {
    FSM_context path = started(m.Bdd_not(r));
    path.add_trans(m.Bdd_one(), m.Bdd_and(m.Bdd_not(o), r), r);
    path.add_trans(m.Bdd_and(a, m.Bdd_not(b)), m.Bdd_zero(), r);
    path.add_trans(m.Bdd_or(a, b), m.Bdd_one(), m.Bdd_not(r));
    // The state reached is not printed. Literals follow variable order, so !o . r comes out as "r
    // and not o"; a true condition prints as 1, and false outputs print as nothing, leaving two
    // spaces. The sum is the short "a or b", not "a or not a and b".
    EXPECT_EQ(printed(path), "- 1  ---> r and not o ::\n"
                             "- a and not b  --->  ::\n"
                             "- a or b  ---> 1 ::\n");
}

TEST_F(ContextTest, VeryLongPathsAreReleasedWithoutDeepRecursion) {
    FSM_context path = started(r);
    // If releasing a path took one nested call per transition, a chain of this length could
    // exhaust the stack when the objects go out of scope.
    for (int i = 0; i < 200000; ++i) {
        path.add_trans(a, o, r);
    }
    FSM_context copy = path;
    copy.add_trans(b, o, r);
    EXPECT_EQ(copy.transition_count(), 200001);
}

TEST_F(ContextTest, ReportHoldsHeaderPathBlocksAndSummary) {
    FSM_context path = started(m.Bdd_not(r));
    path.add_trans(a, m.Bdd_not(o), r);
    path.add_trans(m.Bdd_one(), o, r);
    path.add_trans(m.Bdd_not(a), m.Bdd_zero(), m.Bdd_not(r));
    {
        // The inner scope destroys the report before the file is read back, so the comparison sees
        // the finished text.
        check_report report("context.rst", "o", " IS ALWAYS TRUE");
        report.write_path(1, path);
        // A path without transitions still gets its title, a blank line and the dashes.
        report.write_path(2, started(r));
        // The first number is the count of states and the second the count of findings. The
        // expected text fixes the time at 0 seconds, so the test relies on very little time being
        // counted.
        report.write_summary(7, 2, bad_cases_word);
    }
    EXPECT_EQ(read_text_file("context.rst"),
              "CHECK PROPERTY: o IS ALWAYS TRUE\n"
              "\n"
              "PATH: 1\n"
              "- a  ---> not o ::\n"
              "- 1  ---> o ::\n"
              "- not a  --->  ::\n"
              "\n"
              "-----------------------------------------------\n"
              "PATH: 2\n"
              "\n"
              "-----------------------------------------------\n"
              "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 7 REAL STATES:\n"
              "   ==> FINDING 2 BAD CASES... \n");
}

TEST_F(ContextTest, AnyEndOfTheProcessKeepsEveryCompletedLine) {
    // The block runs in a child process that ends inside end_process, so the destructor of the
    // report does not run as it would at the end of a scope. Whatever the parent reads afterwards
    // had to reach the file by then, and no summary is expected.
    EXPECT_EXIT(
        {
            check_report report("flushed.rst", "o", " EXISTS AS TRUE");
            FSM_context path = started(r);
            path.add_trans(a, o, r);
            report.write_path(1, path);
            end_process(1);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(read_text_file("flushed.rst"), "CHECK PROPERTY: o EXISTS AS TRUE\n"
                                             "\n"
                                             "PATH: 1\n"
                                             "- a  ---> o ::\n"
                                             "\n"
                                             "-----------------------------------------------\n");
}

TEST_F(ContextTest, AReportThatCannotBeOpenedDropsItsLines) {
    // The folder does not exist, so opening fails. Both writes must then return normally, and the
    // stream must still show the failure afterwards.
    check_report report("no-such-folder/x.rst", "o", " IS ALWAYS FALSE");
    report.write_path(1, started(r));
    report.write_summary(0, 1, good_cases_word);
    EXPECT_FALSE(report.stream().good());
}

} // namespace
