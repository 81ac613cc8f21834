// The declaration table: the variable layout, name order, lookups, the length check, and
// the variables given to names that stand in several places.
#include "declared_model.h"

#include <gtest/gtest.h>

namespace {

TEST(Declarations, LayoutPutsRegistersNextStatesInputsOutputsLocals) {
    declared_model m({"a", "b"}, {"d1", "d2"}, {"x", "y"}, {"z"}, {"t"});
    const std::vector<std::string> layout = {"a", "b", "d1", "d2", "x", "y", "z", "t"};
    for (std::size_t i = 0; i < layout.size(); ++i) {
        EXPECT_EQ(m.index(layout[i]), static_cast<long>(i)) << layout[i];
        EXPECT_EQ(m.manager().Name_var_by_index(static_cast<long>(i)), layout[i]);
    }
    EXPECT_EQ(m.manager().nb_vars(), 8);
    EXPECT_EQ(m.wood().Nb_bdd_vars(), 8);
    EXPECT_EQ(m.wood().exp_number(), 0);
    EXPECT_EQ(m.dec->nb_state_vars, 2);
    EXPECT_EQ(m.dec->nb_inputs, 2);
    EXPECT_EQ(m.dec->nb_outputs, 1);
    EXPECT_EQ(m.dec->nb_locals, 1);
    EXPECT_EQ(m.dec->wood_associee()->manager_associe(), m.dec->manager_associe());
}

TEST(Declarations, InputsFollowByteOrder) {
    declared_model m({}, {}, {"b2", "a1", "B"}, {}, {});
    EXPECT_EQ(m.dec->input_names, (std::vector<std::string>{"B", "a1", "b2"}));
    EXPECT_EQ(m.index("B"), 0);
    EXPECT_EQ(m.index("a1"), 1);
    EXPECT_EQ(m.index("b2"), 2);
}

TEST(Declarations, UnknownNameHasNoIndex) {
    declared_model m({"r"}, {"n"}, {"i"}, {"o"}, {});
    EXPECT_EQ(m.index("missing"), -1);
    EXPECT_EQ(m.index(""), -1);
}

TEST(Declarations, RegisterListsOfDifferentLengthsEndTheProcess) {
    std::list<std::string> registers{"a", "b"};
    std::list<std::string> next_states{"d1", "d2", "d3"};
    std::set<std::string> none;
    EXPECT_EXIT(b_autom_dec(registers, next_states, none, none, none), testing::ExitedWithCode(1),
                "^Parameters error in b_autom_dec::b_autom_dec\\(sets\\)\n$");
}

// A name standing in several places: each place gets its own variable; the register or
// input place keeps the name, and a defined place is an equation equal to the owner.
struct repeated_case {
    const char* what;
    std::list<std::string> registers;
    std::list<std::string> next_states;
    std::set<std::string> inputs;
    std::set<std::string> outputs;
    std::set<std::string> locals;
    std::vector<std::string> variables;
    // Index of the variable each slot's equation copies, -1 for no equation.
    std::vector<long> equal_to;
};

TEST(Declarations, RepeatedNamesGetOneVariablePerPlace) {
    const std::vector<repeated_case> cases = {
        {"register also output",
         {"q"},
         {"d"},
         {"a"},
         {"q"},
         {},
         {"q", "d", "a", "q@output"},
         {-1, -1, -1, 0}},
        {"next state also output",
         {"q"},
         {"n"},
         {},
         {"n"},
         {},
         {"q", "n", "n@output"},
         {-1, -1, 1}},
        {"two registers fed by one signal",
         {"q1", "q2"},
         {"d", "d"},
         {},
         {},
         {},
         {"q1", "q2", "d", "d@next"},
         {-1, -1, -1, 2}},
        {"shift register",
         {"q1", "q2"},
         {"x", "q1"},
         {},
         {},
         {},
         {"q1", "q2", "x", "q1@next"},
         {-1, -1, -1, 0}},
        {"next state also input", {"q"}, {"a"}, {"a"}, {}, {}, {"q", "a@next", "a"}, {-1, 2, -1}},
        {"register also input", {"q"}, {"d"}, {"q"}, {}, {}, {"q", "d", "q@input"}, {-1, -1, -1}},
        {"alias name already in use",
         {"q"},
         {"d"},
         {},
         {"q"},
         {"q@output"},
         {"q", "d", "q@output'", "q@output"},
         {-1, -1, 0, -1}},
    };
    for (const repeated_case& c : cases) {
        SCOPED_TRACE(c.what);
        declared_model m(c.registers, c.next_states, c.inputs, c.outputs, c.locals);
        ASSERT_EQ(m.manager().nb_vars(), static_cast<int>(c.variables.size()));
        for (std::size_t i = 0; i < c.variables.size(); ++i) {
            long slot = static_cast<long>(i);
            EXPECT_EQ(m.manager().Name_var_by_index(slot), c.variables[i]);
            const Bddexpression* e = m.wood().expression_at(slot);
            if (c.equal_to[i] < 0) {
                EXPECT_EQ(e, nullptr) << slot;
            } else {
                ASSERT_NE(e, nullptr) << slot;
                EXPECT_EQ(e->bdd_exp, m.manager().Bdd_var_by_index(c.equal_to[i]));
                EXPECT_EQ(e->name, c.variables[i]);
            }
        }
    }
}

} // namespace
