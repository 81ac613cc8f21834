// Ordering the equations of a model: dates, loops, and a second ordering after a change.
#include "declared_model.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// o = NOT g2, g2 = g1 OR z, g1 = x AND y.
struct chain_model : declared_model {
    // The indexes are x 0, y 1, z 2, o 3, g1 4, g2 5, so the order of dates differs from the order
    // of indexes.
    chain_model() : declared_model({}, {}, {"x", "y", "z"}, {"o"}, {"g1", "g2"}) {
        define("g1", manager().Bdd_and(v("x"), v("y")));
        define("g2", manager().Bdd_or(v("g1"), v("z")));
        define("o", manager().Bdd_not(v("g2")));
    }
};

TEST(Sort, ChainWithoutLoopIsDated) {
    chain_model m;
    auto a = m.automaton();
    EXPECT_TRUE(a->sort().empty());
    // The inputs have date 0, g1 1, g2 2 and o 3, which makes four levels.
    EXPECT_EQ(m.wood().levels(), 4);
    EXPECT_EQ(m.wood().earliest_sort(),
              (std::list<long>{m.index("g1"), m.index("g2"), m.index("o")}));
}

TEST(Sort, FunctionsUsingEachOtherAreALoop) {
    declared_model m({}, {}, {"x", "y"}, {"o"}, {"p", "q"});
    m.define("p", m.manager().Bdd_and(m.v("q"), m.v("x")));
    m.define("q", m.manager().Bdd_or(m.v("p"), m.v("y")));
    m.define("o", m.v("p"));
    auto a = m.automaton();
    std::list<long> caught = a->sort();
    // Only membership is tested, as o depends on the loop and may be listed too.
    EXPECT_NE(std::find(caught.begin(), caught.end(), m.index("p")), caught.end());
    EXPECT_NE(std::find(caught.begin(), caught.end(), m.index("q")), caught.end());
}

// The equation of d reads r, but r is a separate variable without an equation, so the chain of
// dependencies ends there. Both d and o get date 1, hence two levels.
TEST(Sort, FeedbackThroughARegisterIsNoLoop) {
    declared_model m({"r"}, {"d"}, {"i"}, {"o"}, {});
    m.define("d", m.manager().Bdd_xor(m.v("r"), m.v("i")));
    m.define("o", m.v("r"));
    auto a = m.automaton({0});
    EXPECT_TRUE(a->sort().empty());
    EXPECT_EQ(m.wood().levels(), 2);
}

TEST(Sort, ModelWithoutFunctionsStaysUndated) {
    declared_model m({"r"}, {"d"}, {"i"}, {"o"}, {});
    auto a = m.automaton({1});
    EXPECT_TRUE(a->sort().empty());
    // With no equation to date, the count is 0, not 1 for the variables alone.
    EXPECT_EQ(m.wood().levels(), 0);
}

TEST(Sort, SecondSortDatesAfresh) {
    chain_model m;
    auto a = m.automaton();
    ASSERT_TRUE(a->sort().empty());
    // Now g1 and g2 use each other, and o is caught as well because it reads g2. The expected list
    // is in index order: 3, 4, 5.
    m.define("g1", m.manager().Bdd_and(m.v("g2"), m.v("x")));
    std::list<long> caught = a->sort();
    EXPECT_EQ(caught, (std::list<long>{m.index("o"), m.index("g1"), m.index("g2")}));

    // Breaks the loop. The dates must equal those of the first sort, so nothing may remain from
    // the failed one.
    m.define("g1", m.v("x"));
    EXPECT_TRUE(a->sort().empty());
    EXPECT_EQ(m.wood().levels(), 4);
    EXPECT_EQ(m.wood().expression_at(m.index("o"))->early_date, 3);
}

} // namespace
