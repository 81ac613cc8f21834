// Successor cases of a state: their order, their contents, the split of a case whose
// equations take different values on parts of it, and the bound on the callers' arrays.
#include <gtest/gtest.h>

#include <vector>

#include "expr/wood.h"
#include "test_model.h"

namespace {

struct successor_case {
    bdd condition;
    bdd next_state;
    bdd outputs;
};

std::vector<successor_case> successors(b_automaton* automaton, bdd state) {
    std::vector<bdd> conditions(1024), next_states(1024), outputs(1024);
    const int n = automaton->evaluation_etats_suivants(state, conditions.data(), next_states.data(),
                                                       outputs.data());
    std::vector<successor_case> cases;
    for (int i = 0; i < n && i < 1024; ++i) {
        cases.push_back({conditions[i], next_states[i], outputs[i]});
    }
    return cases;
}

// Register r fed by d = a, output o = r.
class OneRegisterModel : public testing::Test {
protected:
    test_model model{{{"r", "d", 0}}, {"a"}, {"o"}};
    bddpp_manager* m = model.manager();
    bdd r = model.var("r");
    bdd a = model.var("a");
    bdd o = model.var("o");

    void SetUp() override {
        model.define("d", a);
        model.define("o", r);
    }
};

TEST_F(OneRegisterModel, SplitsOnTheInputInBreadthFirstOrder) {
    const std::vector<successor_case> cases = successors(model.automaton(), m->Bdd_not(r));
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].condition, a);
    EXPECT_EQ(cases[0].next_state, r);
    EXPECT_EQ(cases[0].outputs, m->Bdd_not(o));
    EXPECT_EQ(cases[1].condition, m->Bdd_not(a));
    EXPECT_EQ(cases[1].next_state, m->Bdd_not(r));
    EXPECT_EQ(cases[1].outputs, m->Bdd_not(o));
}

TEST_F(OneRegisterModel, LeavesTheModelForestAsItWas) {
    b_automaton* automaton = model.automaton();
    const Bddexpressionwood* wood = automaton->wood_associee();
    std::vector<bdd> before;
    for (long i = 0; i < wood->Nb_bdd_vars(); ++i) {
        const Bddexpression* e = wood->expression_at(i);
        before.push_back(e != nullptr ? e->bdd_exp : bdd());
    }
    successors(automaton, m->Bdd_not(r));
    successors(automaton, r);
    for (long i = 0; i < wood->Nb_bdd_vars(); ++i) {
        const Bddexpression* e = wood->expression_at(i);
        EXPECT_EQ(e != nullptr ? e->bdd_exp : bdd(), before[i]) << "variable " << i;
    }
}

TEST(Successors, OneCaseWhenTheStateFixesEveryEquation) {
    test_model model{{{"r", "d", 1}}, {"a"}, {"o"}};
    bddpp_manager* m = model.manager();
    model.define("d", m->Bdd_not(model.var("r")));
    model.define("o", m->Bdd_and(model.var("r"), m->Bdd_not(model.var("r"))));
    const std::vector<successor_case> cases = successors(model.automaton(), model.var("r"));
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(cases[0].condition, m->Bdd_one());
    EXPECT_EQ(cases[0].next_state, m->Bdd_not(model.var("r")));
    EXPECT_EQ(cases[0].outputs, m->Bdd_not(model.var("o")));
}

TEST(Successors, ARegisterWithoutNextStateEquationAddsNoLiteral) {
    test_model model{{{"p", "dp", 0}, {"q", "dq", 0}}, {"a"}, {"o"}};
    bddpp_manager* m = model.manager();
    model.define("dq", model.var("a"));
    model.define("o", model.var("p"));
    const bdd state = m->Bdd_and(m->Bdd_not(model.var("p")), m->Bdd_not(model.var("q")));
    const std::vector<successor_case> cases = successors(model.automaton(), state);
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].next_state, model.var("q"));
    EXPECT_EQ(cases[1].next_state, m->Bdd_not(model.var("q")));
}

// Outputs y = a AND b and z = a AND NOT b: the first split is on a AND b, whose negation
// is not a cube. z is true on one part of that negation and false on the other, so the
// negation is split into its path cubes, in the order the satisfying paths are found.
TEST(Successors, APartOfTheCaseWhereAnEquationDiffersGetsItsOwnCase) {
    test_model model{{}, {"a", "b"}, {"y", "z"}};
    bddpp_manager* m = model.manager();
    const bdd a = model.var("a"), b = model.var("b"), y = model.var("y"), z = model.var("z");
    model.define("y", m->Bdd_and(a, b));
    model.define("z", m->Bdd_and(a, m->Bdd_not(b)));
    const std::vector<successor_case> cases = successors(model.automaton(), m->Bdd_one());
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0].condition, m->Bdd_and(a, b));
    EXPECT_EQ(cases[0].outputs, m->Bdd_and(y, m->Bdd_not(z)));
    EXPECT_EQ(cases[1].condition, m->Bdd_and(a, m->Bdd_not(b)));
    EXPECT_EQ(cases[1].outputs, m->Bdd_and(m->Bdd_not(y), z));
    EXPECT_EQ(cases[2].condition, m->Bdd_not(a));
    EXPECT_EQ(cases[2].outputs, m->Bdd_and(m->Bdd_not(y), m->Bdd_not(z)));
    for (const successor_case& c : cases) {
        EXPECT_EQ(c.next_state, m->Bdd_one());
    }
}

// With y = a AND b alone, every equation has the same value on the whole negation of the
// split cube: the negation stays one case.
TEST(Successors, ANegationOnWhichEveryEquationAgreesStaysOneCase) {
    test_model model{{}, {"a", "b"}, {"y"}};
    bddpp_manager* m = model.manager();
    const bdd a = model.var("a"), b = model.var("b");
    model.define("y", m->Bdd_and(a, b));
    const std::vector<successor_case> cases = successors(model.automaton(), m->Bdd_one());
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].condition, m->Bdd_and(a, b));
    EXPECT_EQ(cases[1].condition, m->Bdd_not(m->Bdd_and(a, b)));
    EXPECT_EQ(cases[1].outputs, m->Bdd_not(model.var("y")));
}

TEST(Successors, NeverWritesPastTheCallersArrays) {
    // y is the parity of three inputs: eight cases.
    test_model model{{}, {"a", "b", "c"}, {"y"}};
    bddpp_manager* m = model.manager();
    model.define("y", m->Bdd_xor(m->Bdd_xor(model.var("a"), model.var("b")), model.var("c")));
    struct bound {
        int capacity;
        int result;
    };
    for (const bound& expected : {bound{4, 4}, bound{7, 7}, bound{8, 8}, bound{9, 8}}) {
        std::vector<bdd> conditions(expected.capacity + 1), next_states(expected.capacity + 1),
            outputs(expected.capacity + 1);
        bdd state = m->Bdd_one();
        EXPECT_EQ(model.automaton()->evaluation_etats_suivants(state, conditions.data(),
                                                               next_states.data(), outputs.data(),
                                                               expected.capacity),
                  expected.result)
            << "capacity " << expected.capacity;
        EXPECT_TRUE(conditions[expected.capacity].empty());
        EXPECT_TRUE(next_states[expected.capacity].empty());
        EXPECT_TRUE(outputs[expected.capacity].empty());
    }
}

} // namespace
