// The declaration table: the variable layout, name order, lookups, the length check, and
// a name repeated over the groups.
#include "declared_model.h"

#include <gtest/gtest.h>

namespace {

TEST(Declarations, LayoutPutsRegistersNextStatesInputsOutputsLocals) {
    declared_model m({"a", "b"}, {"d1", "d2"}, {"x", "y"}, {"z"}, {"t"});
    const std::vector<std::string> layout = {"a", "b", "d1", "d2", "x", "y", "z", "t"};
    // Checks both directions, name to index and index to name, since equations are looked up by
    // index and built by name.
    for (std::size_t i = 0; i < layout.size(); ++i) {
        EXPECT_EQ(m.index(layout[i]), static_cast<long>(i)) << layout[i];
        EXPECT_EQ(m.manager().Name_var_by_index(static_cast<long>(i)), layout[i]);
    }
    EXPECT_EQ(m.manager().nb_vars(), 8);
    EXPECT_EQ(m.wood().Nb_bdd_vars(), 8);
    // Declaring names creates variables only; equations come later, through define().
    EXPECT_EQ(m.wood().exp_number(), 0);
    EXPECT_EQ(m.dec->nb_state_vars, 2);
    EXPECT_EQ(m.dec->nb_inputs, 2);
    EXPECT_EQ(m.dec->nb_outputs, 1);
    EXPECT_EQ(m.dec->nb_locals, 1);
    EXPECT_EQ(m.dec->wood_associee()->manager_associe(), m.dec->manager_associe());
}

// The names are sorted by character code, not in the order given, so the capital B (66) comes
// before a1 (97) and takes index 0.
TEST(Declarations, InputsFollowByteOrder) {
    declared_model m({}, {}, {"b2", "a1", "B"}, {}, {});
    EXPECT_EQ(m.dec->input_names, (std::vector<std::string>{"B", "a1", "b2"}));
    EXPECT_EQ(m.index("B"), 0);
    EXPECT_EQ(m.index("a1"), 1);
    EXPECT_EQ(m.index("b2"), 2);
}

// The lookup answers -1 and adds no variable name; callers must test for it before using the
// index.
TEST(Declarations, UnknownNameHasNoIndex) {
    declared_model m({"r"}, {"n"}, {"i"}, {"o"}, {});
    EXPECT_EQ(m.index("missing"), -1);
    EXPECT_EQ(m.index(""), -1);
}

TEST(Declarations, RegisterListsOfDifferentLengthsEndTheProcess) {
    std::list<std::string> registers{"a", "b"};
    std::list<std::string> next_states{"d1", "d2", "d3"};
    std::set<std::string> none;
    // The constructor runs in a child process, so its exit does not end the test run. Two
    // registers against three next states is enough to trigger it, and the pattern is anchored to
    // allow no other output.
    EXPECT_EXIT(b_autom_dec(registers, next_states, none, none, none), testing::ExitedWithCode(1),
                "^Parameters error in b_autom_dec::b_autom_dec\\(sets\\)\n$");
}

// Six names are given but q is both a register and an output. It keeps its first index, 0, so z
// gets 3 instead of 4 and t gets 4.
TEST(Declarations, RepeatedNameTakesNoIndexAndLaterNamesMoveDown) {
    declared_model m({"q"}, {"d"}, {"a"}, {"q", "z"}, {"t"});
    const std::vector<std::string> layout = {"q", "d", "a", "z", "t"};
    ASSERT_EQ(m.manager().nb_vars(), 5);
    for (std::size_t i = 0; i < layout.size(); ++i)
        EXPECT_EQ(m.manager().Name_var_by_index(static_cast<long>(i)), layout[i]);
    EXPECT_EQ(m.wood().exp_number(), 0);
}

} // namespace
