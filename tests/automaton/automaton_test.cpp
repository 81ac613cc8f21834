// The automaton: what it takes from the declaration table, the kept equations, the name
// accessors and both forms of the initial state.
#include "declared_model.h"

#include <gtest/gtest.h>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Registers a (initially 1) and b (initially 0) fed by da and db; inputs i1, i2; outputs y
// (no equation) and z; local t.
struct two_registers : declared_model {
    // The variables are numbered a 0, b 1, da 2, db 3, i1 4, i2 5, y 6, z 7, t 8. Besides y, db
    // has no equation either, so the forest holds three: t, da and z.
    two_registers() : declared_model({"a", "b"}, {"da", "db"}, {"i1", "i2"}, {"y", "z"}, {"t"}) {
        define("t", manager().Bdd_and(v("a"), v("i1")));
        define("da", manager().Bdd_not(v("t")));
        define("z", manager().Bdd_or(v("b"), v("i2")));
    }
};

TEST(Automaton, TakesCountsNamesAndForestFromTheTable) {
    two_registers m;
    auto a = m.automaton({1, 0});
    EXPECT_EQ(a->nb_state_vars(), 2);
    EXPECT_EQ(a->nb_inputs(), 2);
    EXPECT_EQ(a->nb_outputs(), 2);
    EXPECT_EQ(a->nb_locals(), 1);
    EXPECT_EQ(a->wood_associee(), m.dec->wood_associee());
    EXPECT_EQ(a->manager_associe(), m.dec->manager_associe());
    EXPECT_EQ(a->state_vars_list(), (std::list<std::string>{"a", "b"}));
    EXPECT_EQ(a->next_state_vars_list(), (std::list<std::string>{"da", "db"}));
    // Positions count from 0 within the group, not over the whole variable layout.
    EXPECT_EQ(a->nom_input(1), "i2");
    EXPECT_EQ(a->nom_output(0), "y");
}

// Building the automaton marks the equations of next states and outputs with user_type 1. The
// local t is left at 0 but stays in the forest, so the count is still 3.
TEST(Automaton, OnlyNextStateAndOutputEquationsAreKept) {
    two_registers m;
    auto a = m.automaton({1, 0});
    struct kept_case {
        const char* name;
        int user_type;
    };
    for (const kept_case& c : std::vector<kept_case>{{"da", 1}, {"z", 1}, {"t", 0}}) {
        // Stops before the next line would dereference a null expression.
        ASSERT_NE(m.wood().expression_at(m.index(c.name)), nullptr) << c.name;
        EXPECT_EQ(m.wood().expression_at(m.index(c.name))->user_type, c.user_type) << c.name;
    }
    EXPECT_EQ(m.wood().expression_at(m.index("y")), nullptr);
    EXPECT_EQ(m.wood().expression_at(m.index("db")), nullptr);
    EXPECT_EQ(m.wood().exp_number(), 3);
}

// With two inputs and two outputs, 2 is the first index past the end and -1 lies just before the
// start. Both give a placeholder name and a message, and the process goes on.
TEST(Automaton, NamesOutOfRangeAreQuestionMarks) {
    two_registers m;
    auto a = m.automaton({1, 0});
    struct range_case {
        bool input;
        int index;
        const char* message;
    };
    const std::vector<range_case> cases = {
        {false, 2, "dans b_automaton::nom_output() : indice hors limite !\n"},
        {false, -1, "dans b_automaton::nom_output() : indice hors limite !\n"},
        {true, 2, "dans b_automaton::nom_input() : indice hors limite !\n"},
        {true, -1, "dans b_automaton::nom_input() : indice hors limite !\n"},
    };
    for (const range_case& c : cases) {
        // Captured anew for each case, so exactly one message must come from each call.
        CaptureStderr();
        EXPECT_EQ(c.input ? a->nom_input(c.index) : a->nom_output(c.index), "?");
        EXPECT_EQ(GetCapturedStderr(), c.message);
    }
}

TEST(Automaton, RightMemberByName) {
    two_registers m;
    auto a = m.automaton({1, 0});
    // Diagrams in one manager are canonical, so the same function built again compares equal.
    EXPECT_EQ(a->bdd_exp_ident_associe("z"), m.manager().Bdd_or(m.v("b"), m.v("i2")));
    // A declared name without an equation and an undeclared name give the same answer, an empty
    // bdd.
    EXPECT_TRUE(a->bdd_exp_ident_associe("y").empty());
    EXPECT_TRUE(a->bdd_exp_ident_associe("nothing").empty());
}

TEST(Automaton, InitialStateAsCubeAndAsVector) {
    two_registers m;
    auto a = m.automaton({1, 0});
    bddpp_manager& b = m.manager();
    EXPECT_EQ(a->bdd_etat_init(), b.Bdd_and(m.v("a"), b.Bdd_not(m.v("b"))));
    // The filler -7 is not a value the call writes, so a position it skipped would show. The
    // result, 9, is the number of variables: the registers come first with their values 1 and 0,
    // and the seven others get 2.
    std::vector<int> values(b.nb_vars(), -7);
    EXPECT_EQ(a->etat_init(values.data()), 9);
    EXPECT_EQ(values, (std::vector<int>{1, 0, 2, 2, 2, 2, 2, 2, 2}));
}

// A conjunction over no registers is the constant one. The vector form still fills both variables,
// i and o, with 2.
TEST(Automaton, WithoutRegistersTheInitialStateIsTrue) {
    declared_model m({}, {}, {"i"}, {"o"}, {});
    m.define("o", m.v("i"));
    auto a = m.automaton();
    EXPECT_EQ(a->bdd_etat_init(), m.manager().Bdd_one());
    std::vector<int> values(2, -7);
    EXPECT_EQ(a->etat_init(values.data()), 2);
    EXPECT_EQ(values, (std::vector<int>{2, 2}));
    EXPECT_TRUE(a->sort().empty());
}

// Locals are destroyed in reverse order: the copy, the automaton, then the model that owns the
// table. The test therefore also runs the release of a second forest made from the first.
TEST(Automaton, ReleasedWithItsHandlesAndForest) {
    two_registers m;
    auto a = m.automaton({0, 1});
    Bddexpressionwood copy(m.dec->wood_associee());
    EXPECT_EQ(copy.exp_number(), 3);
}

} // namespace
