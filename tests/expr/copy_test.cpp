// Copies of a forest: same equations over the same manager, and full independence of the
// copy and its source whatever either of them does afterwards.
#include "small_forest.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

// A little model: g1 = x AND y, g2 = g1 OR z, o = NOT g2 (kept), n = g1 XOR z (kept).
struct model : small_forest {
    // The base is built before these members, so the manager and the forest already exist when the
    // initialisers run. Declaration order sets the order in which the variables are created.
    bdd x = var("x");
    bdd y = var("y");
    bdd z = var("z");
    bdd g1 = var("g1");
    bdd g2 = var("g2");
    model() {
        define("g1", AND(x, y));
        define("g2", OR(g1, z));
        define("o", NOT(g2), 1);
        define("n", manager.Bdd_xor(g1, z), 1);
    }
};

// A snapshot held by value, so later changes to the forest cannot alter it. The vectors are
// indexed by variable index.
struct forest_picture {
    std::set<long> defined;
    std::vector<bdd> right_members;
    std::vector<std::set<long>> users;
    std::vector<long> early_dates;
    std::vector<long> late_dates;
    long levels;
};

// The loop runs over the variables rather than the defined equations, because inputs such as x
// have users and late dates too.
forest_picture picture(const Bddexpressionwood& wood) {
    forest_picture p{wood.defined(), {}, {}, {}, {}, wood.levels()};
    for (long i = 0; i < wood.Nb_bdd_vars(); ++i) {
        const Bddexpression* e = wood.expression_at(i);
        p.right_members.push_back(e != nullptr ? e->bdd_exp : bdd());
        // -1 marks a variable without an equation; 0 would be ambiguous, since an equation that
        // has not been dated yet holds 0.
        p.early_dates.push_back(e != nullptr ? e->early_date : -1);
        p.users.push_back(wood.users_of(i));
        p.late_dates.push_back(wood.late_date(i));
    }
    return p;
}

void expect_same(const forest_picture& a, const forest_picture& b) {
    EXPECT_EQ(a.defined, b.defined);
    EXPECT_EQ(a.right_members, b.right_members);
    EXPECT_EQ(a.users, b.users);
    EXPECT_EQ(a.early_dates, b.early_dates);
    EXPECT_EQ(a.late_dates, b.late_dates);
    EXPECT_EQ(a.levels, b.levels);
}

// Dates are computed before copying so that the comparison covers real values (g1 = 1, g2 = 2, o =
// 3) and not zeros on both sides. Names, types, weights and dependencies are not part of the
// picture, hence the second loop.
TEST(ForestCopy, CopyHasTheSameEquationsOverTheSameManager) {
    model m;
    m.wood.compute_dates();
    Bddexpressionwood copy(&m.wood);
    EXPECT_EQ(copy.manager_associe(), &m.manager);
    EXPECT_EQ(copy.capacity_of_table(), m.wood.capacity_of_table());
    EXPECT_EQ(copy.exp_number(), m.wood.exp_number());
    expect_same(picture(copy), picture(m.wood));
    for (long i : m.wood.defined()) {
        const Bddexpression* e = copy.expression_at(i);
        const Bddexpression* source = m.wood.expression_at(i);
        EXPECT_EQ(e->name, source->name);
        EXPECT_EQ(e->bdd_var, source->bdd_var);
        EXPECT_EQ(e->user_type, source->user_type);
        EXPECT_EQ(e->w, source->w);
        EXPECT_EQ(e->dependances, source->dependances);
    }
}

// Under x AND y, g1 and g2 become 1 and disappear, being of type 0. Then o = NOT 1 = 0 and n = 1
// XOR z = NOT z stay, as type 1 is in the keep list: two equations are left.
TEST(ForestCopy, ReducingACopyLeavesTheSourceAlone) {
    model m;
    m.wood.compute_dates();
    forest_picture before = picture(m.wood);
    Bddexpressionwood copy(&m.wood);
    std::list<int> keep{1};
    copy.reduce_expressions(m.AND(m.x, m.y), keep);
    EXPECT_EQ(copy.expression_at(m.index("o"))->bdd_exp, m.manager.Bdd_zero());
    EXPECT_EQ(copy.expression_at(m.index("n"))->bdd_exp, m.NOT(m.z));
    EXPECT_EQ(copy.exp_number(), 2);
    expect_same(picture(m.wood), before);
}

// The source goes through a replaced equation, a new type, dating and a reduction, so a piece of
// state shared with the copy would show up in its picture.
TEST(ForestCopy, ChangingTheSourceLeavesTheCopyAlone) {
    model m;
    Bddexpressionwood copy(&m.wood);
    forest_picture before = picture(copy);
    m.define("g1", m.z);
    m.wood.expression_for_update(m.index("o"))->setUserType(7);
    m.wood.compute_dates();
    std::list<int> keep;
    m.wood.reduce_expressions(m.NOT(m.z), keep);
    expect_same(picture(copy), before);
    EXPECT_EQ(copy.expression_at(m.index("o"))->user_type, 1);
}

// Under x, g1 = x AND y becomes y, which is the text searched for below. The expected picture must
// be taken before the reset destroys the first copy; after that, printing and reducing the second
// one reads and writes its own equations.
TEST(ForestCopy, CopiesOutliveTheForestsTheyCameFrom) {
    model m;
    auto first = std::make_unique<Bddexpressionwood>(&m.wood);
    std::list<int> keep{1};
    first->reduce_expressions(m.x, keep);
    auto second = std::make_unique<Bddexpressionwood>(first.get());
    forest_picture expected = picture(*first);
    first.reset();
    expect_same(picture(*second), expected);
    std::ostringstream printed;
    for (long i : second->defined())
        printed << *second->expression_at(i) << "\n";
    EXPECT_NE(printed.str().find("<g1> [type:0]g1 = y"), std::string::npos) << printed.str();
    second->reduce_expressions(m.y, keep);
    EXPECT_EQ(second->expression_at(m.index("o"))->bdd_exp, m.manager.Bdd_zero());
    EXPECT_EQ(m.wood.expression_at(m.index("g1"))->bdd_exp, m.AND(m.x, m.y));
}

// The result is one more than the largest early date: o is at 3, so there are 4 levels.
TEST(ForestCopy, DatingACopyLeavesTheSourceUndated) {
    model m;
    Bddexpressionwood copy(&m.wood);
    EXPECT_EQ(copy.compute_dates(), 4);
    EXPECT_EQ(m.wood.levels(), 0);
    EXPECT_EQ(m.at("o")->early_date, 0);
    EXPECT_EQ(copy.expression_at(m.index("o"))->early_date, 3);
}

TEST(ForestCopy, CopyOfAForestBehindItsManagerCatchesUp) {
    model m;
    // This goes straight to the manager and not through the forest, which therefore has not yet
    // made room for the variable when it is copied.
    m.manager.New_var_last("late");
    Bddexpressionwood copy(&m.wood);
    EXPECT_EQ(copy.Nb_bdd_vars(), m.manager.nb_vars());
    EXPECT_EQ(copy.expression_at(m.index("late")), nullptr);
}

} // namespace
