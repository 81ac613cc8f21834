// Dependencies, dates, the two orders and loop detection.
#include "small_forest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// g1 = x AND y, g2 = g1 OR z, g3 = NOT g2 over the inputs x, y, z.
struct chain : small_forest {
    // The variables are created before the equations, in the order x, y, z, g1, g2, g3, so index
    // order agrees with the direction of the dependencies.
    chain() {
        bdd x = var("x");
        bdd y = var("y");
        bdd z = var("z");
        bdd g1 = var("g1");
        bdd g2 = var("g2");
        var("g3");
        define("g1", AND(x, y));
        define("g2", OR(g1, z));
        define("g3", NOT(g2));
    }
    std::list<long> indexes(std::initializer_list<const char*> names) {
        std::list<long> result;
        for (const char* name : names)
            result.push_back(index(name));
        return result;
    }
};

// p = q AND x and q = p OR y use each other.
struct loop : small_forest {
    // Both variables must exist before the first definition, because p already uses q.
    loop() {
        bdd x = var("x");
        bdd y = var("y");
        bdd p = var("p");
        bdd q = var("q");
        define("p", AND(q, x));
        define("q", OR(p, y));
    }
};

// A variable without an equation and a forest without variables are separate cases, and both give
// zero levels.
TEST(Dates, EmptyForestHasNoLevelNoLoopAndEmptyOrders) {
    small_forest f;
    f.var("a");
    EXPECT_EQ(f.wood.compute_dates(), 0);
    EXPECT_TRUE(f.wood.loop_detection().empty());
    EXPECT_TRUE(f.wood.earliest_sort().empty());
    EXPECT_TRUE(f.wood.latest_sort().empty());
    small_forest no_variable;
    EXPECT_EQ(no_variable.wood.compute_dates(), 0);
}

// An early date is one more than the largest early date among the equations used, inputs counting
// as 0. A late date is 0 without users, otherwise one more than the largest among the users: g3 =
// 0, g2 = 1, g1 = 2, and x = 3 through g1, while z = 2 through g2.
TEST(Dates, ChainGetsItsEarlyAndLateDates) {
    chain c;
    EXPECT_EQ(c.wood.compute_dates(), 4);
    EXPECT_EQ(c.wood.levels(), 4);
    struct expected_dates {
        const char* name;
        long early;
        long late;
    };
    const std::vector<expected_dates> table = {{"g1", 1, 2}, {"g2", 2, 1}, {"g3", 3, 0},
                                               {"x", -1, 3}, {"y", -1, 3}, {"z", -1, 2}};
    for (const expected_dates& row : table) {
        // Inputs carry -1 in the table: they have no equation to read an early date from, but they
        // do have a late date.
        if (row.early >= 0) {
            EXPECT_EQ(c.at(row.name)->early_date, row.early) << row.name;
        }
        EXPECT_EQ(c.wood.late_date(c.index(row.name)), row.late) << row.name;
    }
    EXPECT_EQ(c.wood.earliest_sort(), c.indexes({"g1", "g2", "g3"}));
    EXPECT_EQ(c.wood.latest_sort(), c.indexes({"g1", "g2", "g3"}));
    EXPECT_TRUE(c.wood.loop_detection().empty());
}

TEST(Dates, SecondComputationKeepsTheDates) {
    chain c;
    c.wood.compute_dates();
    // Raising g3 to 7 pushes its fan-in up: g2 = 8, g1 = 9, x = 10, hence 11 levels. A fresh
    // computation would give 4, so the 11 returned next shows that existing dates are left as they
    // are.
    c.wood.late_propagation(c.index("g3"), 7);
    EXPECT_EQ(c.wood.levels(), 11);
    EXPECT_EQ(c.wood.compute_dates(), 11);
    EXPECT_EQ(c.wood.late_date(c.index("g3")), 7);
    EXPECT_EQ(c.wood.late_date(c.index("x")), 10);
    EXPECT_EQ(c.at("g3")->early_date, 3);
}

// The raised early dates have to be wiped first; without the call to forget_dates, the second
// computation would keep them.
TEST(Dates, ForgettingTheDatesLetsThemBeComputedAgain) {
    chain c;
    c.wood.compute_dates();
    c.wood.early_propagation(c.index("g1"), 6);
    c.wood.forget_dates();
    EXPECT_EQ(c.wood.levels(), 0);
    EXPECT_EQ(c.at("g3")->early_date, 0);
    EXPECT_EQ(c.wood.late_date(c.index("x")), 0);
    EXPECT_EQ(c.wood.compute_dates(), 4);
    EXPECT_EQ(c.at("g3")->early_date, 3);
}

// Early dates travel towards the users and late dates towards the variables used. Giving g1 the
// date 1 it already has changes nothing; giving g2 5 moves g3 to 6 and leaves g1 alone. The last
// call repeats g2's late date, so g1 stays at 2.
TEST(Dates, PropagationsOnlyRaiseDates) {
    chain c;
    c.wood.compute_dates();
    c.wood.early_propagation(c.index("g1"), 1);
    EXPECT_EQ(c.at("g2")->early_date, 2);
    c.wood.early_propagation(c.index("g2"), 5);
    EXPECT_EQ(c.at("g1")->early_date, 1);
    EXPECT_EQ(c.at("g2")->early_date, 5);
    EXPECT_EQ(c.at("g3")->early_date, 6);
    EXPECT_EQ(c.wood.levels(), 7);
    c.wood.late_propagation(c.index("g2"), 1);
    EXPECT_EQ(c.wood.late_date(c.index("g1")), 2);
}

TEST(Dates, EquationsDatedBeyondTheLevelsAreInNeitherOrder) {
    chain c;
    c.wood.compute_dates();
    // Writing the field directly bypasses the propagation, so the number of levels stays at 4 and
    // g3 falls outside the earliest order. Its late date is still 0, which keeps it in the latest
    // order.
    c.wood.expression_for_update(c.index("g3"))->early_date = 9;
    // The last argument is the late date. At 9 it is beyond the 4 levels, so h is absent from the
    // latest order yet comes first in the earliest one.
    new Bddexpression("h", &c.wood, c.var("h"), c.var("x"), 0, 9);
    EXPECT_EQ(c.wood.levels(), 4);
    EXPECT_EQ(c.wood.earliest_sort(), c.indexes({"h", "g1", "g2"}));
    EXPECT_EQ(c.wood.latest_sort(), c.indexes({"g1", "g2", "g3"}));
}

// Detection works without a prior call to compute_dates. Round a loop the dates keep rising, and
// the levels end above twice the number of variables, here above 8.
TEST(Dates, MutualDefinitionsAreALoop) {
    loop l;
    std::list<long> caught = l.wood.loop_detection();
    EXPECT_EQ(caught, (std::list<long>{l.index("p"), l.index("q")}));
    EXPECT_GT(l.wood.levels(), 2 * l.wood.Nb_bdd_vars());
}

TEST(Dates, FanInOfAnEquation) {
    chain c;
    std::set<long> none;
    EXPECT_EQ(
        c.wood.up_dependances(c.index("g3"), 0, none),
        (std::set<long>{c.index("x"), c.index("y"), c.index("z"), c.index("g1"), c.index("g2")}));
    EXPECT_TRUE(c.wood.up_dependances(c.index("x"), 0, none).empty());
    // 42 is not the index of one of the six variables; it shows that the starting set is carried
    // into the result unchanged. An index of -1 adds nothing to it.
    std::set<long> start{42};
    EXPECT_EQ(c.wood.up_dependances(c.index("g1"), 0, start),
              (std::set<long>{c.index("x"), c.index("y"), 42}));
    EXPECT_EQ(c.wood.up_dependances(-1, 0, start), start);
}

// Because of the loop p belongs to its own fan-in, whereas g3 in the chain does not. With 3 as
// second argument the walk warns twice; with 0 it ends silently, and p is still found.
TEST(Dates, FanInThroughALoopStopsWithAWarning) {
    loop l;
    std::set<long> none;
    CaptureStderr();
    std::set<long> cone = l.wood.up_dependances(l.index("p"), 3, none);
    std::string warning = "WARNING in Bddexpressionwood::up_dependances():\n"
                          "   possible infinite recursion due to a signals cycle\n";
    EXPECT_EQ(GetCapturedStderr(), warning + warning);
    EXPECT_EQ(cone, (std::set<long>{l.index("x"), l.index("y"), l.index("p"), l.index("q")}));

    CaptureStderr();
    cone = l.wood.up_dependances(l.index("p"), 0, none);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(cone.count(l.index("p")), 1U);
}

TEST(Dates, RebuildingDependenciesFollowsTheRightMembers) {
    chain c;
    // Assigning the right member directly leaves the dependencies and the users sets stale until
    // the rebuild. Afterwards g3 has moved from the users of g2 to those of x.
    c.wood.expression_for_update(c.index("g3"))->bdd_exp = c.manager.Bdd_var_by_name("x");
    c.wood.internal_global_build_dependances();
    EXPECT_EQ(c.at("g3")->dependances, std::set<long>{c.index("x")});
    EXPECT_EQ(c.wood.users_of(c.index("x")), (std::set<long>{c.index("g1"), c.index("g3")}));
    EXPECT_TRUE(c.wood.users_of(c.index("g2")).empty());
}

} // namespace
