// The forest table: sizing and growth, learning and replacing equations, lookups,
// messages and the printed form of an equation.
#include "expr/table_size.h"
#include "small_forest.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

struct sizing_case {
    int variables;
    long capacity;
};

// The variables are added to the manager before the forest exists, so this checks the size chosen
// at construction, not growth. Zero variables still give one slot, an exact power such as 16 is
// not rounded up, and 17 goes to 32.
TEST(ForestTable, CapacityIsThePowerOfTwoCoveringTheVariables) {
    const std::vector<sizing_case> cases = {{0, 1}, {1, 1},   {2, 2},  {3, 4},
                                            {5, 8}, {16, 16}, {17, 32}};
    for (const sizing_case& c : cases) {
        bddpp_manager manager;
        for (int i = 0; i < c.variables; ++i)
            manager.New_var_last("v" + std::to_string(i));
        Bddexpressionwood wood(&manager);
        EXPECT_EQ(wood.capacity_of_table(), c.capacity) << c.variables << " variables";
        EXPECT_EQ(wood.Nb_bdd_vars(), c.variables);
        EXPECT_EQ(wood.exp_number(), 0);
    }
}

// Thirteen variables plus a, b and g fill the 16 slots exactly, so the next one forces the table
// to grow. The equation must remain the same object, with its users and its late date of 5.
TEST(ForestTable, SeventeenthVariableDoublesAndKeepsEverything) {
    small_forest f;
    for (int i = 0; i < 13; ++i)
        f.var("v" + std::to_string(i));
    bdd a = f.var("a");
    bdd b = f.var("b");
    auto* g = new Bddexpression("g", &f.wood, f.var("g"), f.AND(a, b), 0, 5);
    // These stop the test at once, since the growth below proves nothing unless the table is
    // exactly full.
    ASSERT_EQ(f.wood.Nb_bdd_vars(), 16);
    ASSERT_EQ(f.wood.capacity_of_table(), 16);

    f.var("extra");
    EXPECT_EQ(f.wood.capacity_of_table(), 32);
    EXPECT_EQ(f.wood.Nb_bdd_vars(), 17);
    EXPECT_EQ(f.at("g"), g);
    EXPECT_EQ(g->bdd_exp, f.AND(a, b));
    EXPECT_EQ(f.wood.users_of(f.index("a")), std::set<long>{f.index("g")});
    EXPECT_EQ(f.wood.users_of(f.index("b")), std::set<long>{f.index("g")});
    EXPECT_EQ(f.wood.late_date(f.index("g")), 5);
    EXPECT_EQ(f.wood.expression_at(f.index("extra")), nullptr);
}

TEST(ForestTable, ExistingNameGivesItsVariableAndCreatesNothing) {
    small_forest f;
    bdd x = f.var("x");
    f.var("y");
    EXPECT_EQ(f.var("x"), x);
    EXPECT_EQ(f.wood.Nb_bdd_vars(), 2);
}

// The replacement has to withdraw g from the users of a and b before registering it with c.
// Otherwise a later propagation from a would reach an equation that no longer depends on it.
TEST(ForestTable, SecondEquationForAVariableReplacesTheFirst) {
    small_forest f;
    bdd a = f.var("a");
    bdd b = f.var("b");
    bdd c = f.var("c");
    f.define("g", f.AND(a, b));
    Bddexpression* replacement = f.define("g", c);
    EXPECT_EQ(f.wood.exp_number(), 1);
    EXPECT_EQ(f.at("g"), replacement);
    EXPECT_TRUE(f.wood.users_of(f.index("a")).empty());
    EXPECT_TRUE(f.wood.users_of(f.index("b")).empty());
    EXPECT_EQ(f.wood.users_of(f.index("c")), std::set<long>{f.index("g")});
    EXPECT_EQ(replacement->dependances, std::set<long>{f.index("c")});
}

TEST(ForestTable, LearningTheSameEquationTwiceChangesNothing) {
    small_forest f;
    bdd a = f.var("a");
    Bddexpression* g = f.define("g", a);
    // The constructor has already registered g, so the slot holds this very pointer. Treating the
    // call as an ordinary replacement could discard the equation about to be stored.
    f.wood.learn_expression(g);
    EXPECT_EQ(f.wood.exp_number(), 1);
    EXPECT_EQ(f.at("g"), g);
    EXPECT_EQ(f.wood.users_of(f.index("a")), std::set<long>{f.index("g")});
}

// A null equation gives a message on the error stream and leaves the table untouched; the program
// goes on.
TEST(ForestTable, LearningNothingReports) {
    small_forest f;
    CaptureStderr();
    f.wood.learn_expression(nullptr);
    EXPECT_EQ(GetCapturedStderr(),
              "INTERNAL ERROR in Bddexpressionwood::learn_expression():\nno expression !!!\n\n");
    EXPECT_EQ(f.wood.exp_number(), 0);
}

// Without a left member there is no index to file the equation under. The forest does not take it,
// so the test keeps ownership and deletes it.
TEST(ForestTable, EquationWithoutLeftMemberIsReportedAndLeftOut) {
    small_forest f;
    bdd a = f.var("a");
    CaptureStderr();
    auto* orphan = new Bddexpression("orphan", &f.wood, bdd(), a, 0, 0);
    std::string text = GetCapturedStderr();
    EXPECT_NE(text.find("INTERNAL ERROR in Bddexpressionwood::learn_expression():\n"
                        "no left member in expression\n\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(f.wood.exp_number(), 0);
    EXPECT_TRUE(f.wood.users_of(f.index("a")).empty());
    delete orphan;
}

// The number given to exp counts equations and skips gaps, whereas Exp_table is addressed by
// variable index. With a, b, g, c, h at 0 to 4, h is equation 1 but sits in slot 4, and slot 3 is
// null.
TEST(ForestTable, ExpWalksTheEquationsInIndexOrder) {
    small_forest f;
    bdd a = f.var("a");
    f.var("b");
    Bddexpression* first = f.define("g", a);
    f.var("c");
    Bddexpression* second = f.define("h", f.NOT(a));
    EXPECT_EQ(f.wood.exp(0), first);
    EXPECT_EQ(f.wood.exp(1), second);
    EXPECT_EQ(f.wood.Exp_table()[f.index("h")], second);
    EXPECT_EQ(f.wood.Exp_table()[f.index("c")], nullptr);
}

// The valid numbers are 0 and 1, so 2 is one past the end. The message lists variable indexes, not
// valid numbers, which is why 2 is refused and still appears in the list.
TEST(ForestTable, ExpWithABadNumberListsTheDefinedIndexes) {
    small_forest f;
    bdd a = f.var("a");
    f.var("b");
    f.define("g", a);
    f.var("c");
    f.define("h", a);
    for (int n : {2, -1, 7}) {
        CaptureStderr();
        EXPECT_EQ(f.wood.exp(n), nullptr);
        EXPECT_EQ(GetCapturedStderr(), "ERROR in Bddexpressionwood::exp(): " + std::to_string(n) +
                                           " bad number ...\npossible: {2,4}\n");
    }
    small_forest empty;
    CaptureStderr();
    EXPECT_EQ(empty.wood.exp(0), nullptr);
    EXPECT_EQ(GetCapturedStderr(), "ERROR in Bddexpressionwood::exp(): 0 bad number ...\n"
                                   "possible: {}\n");
}

TEST(ForestTable, EquationPrintsOnOneLine) {
    small_forest f;
    bdd x1 = f.var("x1");
    bdd x2 = f.var("x2");
    Bddexpression* x = f.define("x", f.AND(x1, f.NOT(x2)));
    // The printed form starts with the object's address, which changes from run to run, so the
    // expected text is built from the object itself.
    std::ostringstream address;
    address << static_cast<const void*>(x);
    std::ostringstream printed;
    printed << *x;
    EXPECT_EQ(printed.str(),
              "(" + address.str() + ") <x> [type:0]x = x1 * !x2  weight: 1 usertype: 0");

    x->setUserType(1);
    x->w = 3;
    // Renaming changes the part in angle brackets; the left member is printed from the variable
    // and stays x.
    x->name = "renamed";
    printed.str("");
    printed << *x;
    EXPECT_EQ(printed.str(),
              "(" + address.str() + ") <renamed> [type:1]x = x1 * !x2  weight: 3 usertype: 1");
}

TEST(ForestTable, EquationWithoutMembersPrintsDashes) {
    small_forest f;
    f.var("x");
    CaptureStderr();
    // The equation can live on the stack because the forest leaves out one without a left member.
    // The capture around it keeps the expected error message out of the test's output.
    Bddexpression bare("bare", &f.wood, bdd(), bdd(), 0, 0);
    GetCapturedStderr();
    std::ostringstream address;
    address << static_cast<const void*>(&bare);
    std::ostringstream printed;
    printed << bare;
    EXPECT_EQ(printed.str(),
              "(" + address.str() + ") <bare> [type:0]- = --  weight: 1 usertype: 0");
}

// The indexes 0 and 1 are the dependencies a and b, and 2 is g itself, which its dependencies do
// not contain.
TEST(ForestTable, UsedVariablesAreTheDependenciesAndTheDefinedVariable) {
    small_forest f;
    bdd a = f.var("a");
    bdd b = f.var("b");
    Bddexpression* g = f.define("g", f.OR(a, b));
    EXPECT_EQ(g->set_of_index_used_variables(), (std::set<long>{0, 1, 2}));
    EXPECT_EQ(g->setUserType(4), 4);
    EXPECT_EQ(g->user_type, 4);
}

// The limit is inclusive: a table of exactly the largest size is granted, one more ends the
// process with status 1. The exit is checked in a child process, so the test run survives. The
// last argument is the name shown in the message.
TEST(ForestTable, GrowthStopsAtTheLargestTable) {
    EXPECT_EQ(grown_capacity(1, largest_table, "Bddexpressionwood"), largest_table);
    EXPECT_EQ(grown_capacity(16, 17, "Bddexpressionwood"), 32);
    EXPECT_EXIT(grown_capacity(1, largest_table + 1, "Bddexpressionwood"),
                testing::ExitedWithCode(1),
                "^in Bddexpressionwood: Nb bdd vars reached!\nprogram aborted \\.\\.\\.\n$");
    EXPECT_EXIT(grown_capacity(1, largest_table + 1, "Bddexpression"), testing::ExitedWithCode(1),
                "^in Bddexpression: Nb bdd vars reached!\nprogram aborted \\.\\.\\.\n$");
}

} // namespace
