// Reduction under an assumption, constant propagation with its keep list, and the choice
// of the next case to split on.
#include "small_forest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// g1 = x AND y (ordinary), o = g1 OR z (kept).
struct kept_output : small_forest {
    bdd x = var("x");
    bdd y = var("y");
    bdd z = var("z");
    bdd g1 = var("g1");
    kept_output() {
        define("g1", AND(x, y));
        define("o", OR(g1, z), 1);
    }
    // Looks through the users sets of all variables for i, to check that an equation turned
    // constant has been withdrawn from everything it used.
    bool anyone_uses(long i) {
        for (long a = 0; a < wood.Nb_bdd_vars(); ++a) {
            if (wood.users_of(a).count(i) != 0)
                return true;
        }
        return false;
    }
};

// Under x AND y, g1 becomes 1 and o = 1 OR z becomes 1. The keep list decides the fate of g1,
// which has a user; o survives even with an empty list, because nothing uses it and it is not
// substituted.
TEST(Reduction, KeptEquationsSurviveAsConstants) {
    struct keep_case {
        std::list<int> keep;
    };
    for (const keep_case& c : std::vector<keep_case>{{{1}}, {{}}, {{0, 1}}}) {
        kept_output f;
        std::list<int> keep = c.keep;
        f.wood.reduce_expressions(f.AND(f.x, f.y), keep);
        bool g1_kept = std::find(keep.begin(), keep.end(), 0) != keep.end();
        ASSERT_NE(f.at("o"), nullptr);
        EXPECT_EQ(f.at("o")->bdd_exp, f.manager.Bdd_one());
        EXPECT_FALSE(f.anyone_uses(f.index("o")));
        // Holds even when g1 is kept: its value has replaced it in o, so the remaining equation
        // has no user.
        EXPECT_TRUE(f.wood.users_of(f.index("g1")).empty());
        EXPECT_EQ(f.at("g1") != nullptr, g1_kept);
        EXPECT_EQ(f.wood.defined().count(f.index("g1")) != 0, g1_kept);
        EXPECT_EQ(f.wood.exp_number(), g1_kept ? 2 : 1);
    }
}

// Assuming 1 simplifies nothing by itself, yet c = 0 is still substituted and u = c OR x becomes
// x. The constant without users stays although its type is not in the keep list.
TEST(Reduction, ReducingUnderTrueStillPropagatesConstants) {
    small_forest f;
    bdd x = f.var("x");
    bdd c = f.var("c");
    f.define("c", f.manager.Bdd_zero());
    f.define("u", f.OR(c, x));
    f.define("unused", f.manager.Bdd_one());
    std::list<int> keep;
    f.wood.reduce_expressions(f.manager.Bdd_one(), keep);
    EXPECT_EQ(f.at("c"), nullptr);
    EXPECT_EQ(f.at("u")->bdd_exp, x);
    EXPECT_EQ(f.at("unused")->bdd_exp, f.manager.Bdd_one());
    EXPECT_EQ(f.wood.users_of(f.index("x")), std::set<long>{f.index("u")});
}

// Once c1 = 1 is substituted, c2 is just x. That is a plain variable and not a constant, so c3
// keeps referring to c2 and the propagation stops there.
TEST(Reduction, OnlyConstantsAreSubstituted) {
    small_forest f;
    bdd x = f.var("x");
    bdd y = f.var("y");
    bdd c1 = f.var("c1");
    bdd c2 = f.var("c2");
    f.define("c1", f.manager.Bdd_one());
    f.define("c2", f.AND(c1, x));
    f.define("c3", f.OR(c2, y));
    std::list<int> keep;
    f.wood.constants_propagation(keep);
    EXPECT_EQ(f.at("c1"), nullptr);
    EXPECT_EQ(f.at("c2")->bdd_exp, x);
    EXPECT_EQ(f.at("c3")->bdd_exp, f.OR(c2, y));
    EXPECT_EQ(f.wood.users_of(f.index("c2")), std::set<long>{f.index("c3")});
    EXPECT_EQ(f.wood.users_of(f.index("x")), std::set<long>{f.index("c2")});
    EXPECT_TRUE(f.wood.users_of(f.index("c1")).empty());
    EXPECT_EQ(f.wood.defined(), (std::set<long>{f.index("c2"), f.index("c3")}));
}

// b becomes constant only once a = 0 has been substituted, so one round over the initial constants
// would not be enough: b = 0 AND x = 0, then c = 0 OR x = x. The users of x must lose b on the
// way.
TEST(Reduction, ConstantsCascadeThroughTheirUsers) {
    small_forest f;
    bdd x = f.var("x");
    bdd a = f.var("a");
    bdd b = f.var("b");
    f.define("a", f.manager.Bdd_zero());
    f.define("b", f.AND(a, x));
    f.define("c", f.OR(b, x), 1);
    std::list<int> keep{1};
    f.wood.constants_propagation(keep);
    EXPECT_EQ(f.at("a"), nullptr);
    EXPECT_EQ(f.at("b"), nullptr);
    EXPECT_EQ(f.at("c")->bdd_exp, x);
    EXPECT_EQ(f.wood.users_of(f.index("x")), std::set<long>{f.index("c")});
}

TEST(Reduction, NextSplitIsAnImplicantOfTheFirstOpenEquation) {
    small_forest f;
    bdd x = f.var("x");
    bdd y = f.var("y");
    bdd z = f.var("z");
    f.define("g1", f.AND(x, y));
    EXPECT_EQ(f.wood.reduce_proposition_by_assertion(), f.AND(x, y));

    small_forest constant;
    constant.var("x");
    constant.define("k", constant.manager.Bdd_zero(), 1);
    // The constant 1 means that no equation is left open, so there is nothing to split on.
    EXPECT_EQ(constant.wood.reduce_proposition_by_assertion(), constant.manager.Bdd_one());

    // With dates, the equation with the largest late date comes first.
    bdd g1 = f.var("g1");
    // g1 is used by g2, so its late date is 1 against 0 for g2, and the split is taken from g1.
    f.define("g2", f.OR(g1, z));
    f.wood.compute_dates();
    EXPECT_EQ(f.wood.reduce_proposition_by_assertion(), f.AND(x, y));
    std::list<int> keep{1};
    // Taking that split makes g1 equal to 1 and removes it, and g2 = 1 OR z becomes 1. What
    // remains is constant, so the next answer is 1.
    f.wood.reduce_expressions(f.AND(x, y), keep);
    EXPECT_EQ(f.wood.reduce_proposition_by_assertion(), f.manager.Bdd_one());
}

} // namespace
