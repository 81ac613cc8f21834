// The window's reset choice: the model's inputs at either level, the conventional reset
// chosen on load, and each choice starting the model again from that reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace {

using ResetChoiceTest = ShellTest;
using testing::ElementsAre;

// The tests load small designs through the shell fixture, then compare the labels and value of the
// reset choice with the reset that the automaton holds. The choice lists "none" first and then
// each input at the high and the low level. Setting its value only moves the widget; the press
// after it lets the shell act. The last item of the menu is FLTK's closing one, so reset_labels
// stops before it.
std::vector<std::string> reset_labels(const Fl_Choice& choice) {
    std::vector<std::string> labels;
    for (int i = 0; i < choice.size() - 1; ++i) {
        labels.emplace_back(choice.menu()[i].label());
    }
    return labels;
}

const char* const counter_design = "module counter(input clk, input RST_N, input up,\n"
                                   "               output reg [1:0] n);\n"
                                   "  always @(posedge clk)\n"
                                   "    if (!RST_N) n <= 0; else if (up) n <= n + 1;\n"
                                   "endmodule\n";

TEST_F(ResetChoiceTest, TheConventionalResetIsChosenOnLoadAndEachChoiceStartsTheModelAgain) {
    EXPECT_TRUE(run.ui.reset_choice->visible());
    EXPECT_THAT(reset_labels(*run.ui.reset_choice), ElementsAre("none"));

    load(write_model("counter.v", counter_design));
    ASSERT_TRUE(messages.empty()) << messages[0].text;
    EXPECT_TRUE(run.ui.reset_choice->visible());
    // The clock is not among the labels. The positions count from 0: none, RST_N, !RST_N, up, !up.
    EXPECT_THAT(reset_labels(*run.ui.reset_choice),
                ElementsAre("none", "RST_N", "!RST_N", "up", "!up"));
    EXPECT_STREQ(run.ui.reset_choice->text(), "!RST_N") << "active low by its n";
    ASSERT_NE(run.automaton, nullptr);
    // A reset of one step is in use; 0 steps, as below, means that the model starts without one.
    EXPECT_EQ(run.automaton->reset().steps, 1);
    EXPECT_FALSE(run.automaton->reset().active_high);

    run.ui.reset_choice->value(0);
    press(run.ui.reset_choice);
    EXPECT_EQ(run.automaton->reset().steps, 0);
    // Item 3 is up at the high level, so any input can serve as the reset, not just one with a
    // conventional name.
    run.ui.reset_choice->value(3);
    press(run.ui.reset_choice);
    EXPECT_EQ(run.automaton->reset().steps, 1);
    EXPECT_TRUE(run.automaton->reset().active_high);
    EXPECT_THAT(run.output_names, ElementsAre("n[0]", "n[1]"));
    EXPECT_TRUE(messages.empty());
}

// With rst and core_rst there is no single candidate, and restart does not count as a conventional
// name, so both designs start without a reset.
TEST_F(ResetChoiceTest, TwoConventionalNamesOrNoneLeaveTheChoiceAtNone) {
    for (const char* design : {"module two(input clk, input rst, input core_rst, output reg q);\n"
                               "  always @(posedge clk) q <= rst | core_rst;\nendmodule\n",
                               "module plain(input clk, input restart, output reg q);\n"
                               "  always @(posedge clk) q <= restart;\nendmodule\n"}) {
        load(write_model("design.v", design));
        ASSERT_TRUE(messages.empty()) << messages[0].text;
        EXPECT_EQ(run.ui.reset_choice->value(), 0) << design;
        EXPECT_EQ(run.automaton->reset().steps, 0) << design;
    }
}

TEST_F(ResetChoiceTest, AModelOfTheBlifSubsetIsToldAndKeepsItsStart) {
    load(write_model("subset.blif", ".model m\n.inputs reset\n.outputs y\n.latch reset y 0\n"
                                    ".end\n"));
    ASSERT_TRUE(messages.empty()) << messages[0].text;
    EXPECT_EQ(run.ui.reset_choice->value(), 0) << "the subset keeps its specified start";
    // Item 1 is the input named reset. The choice is refused with a message and falls back to 0,
    // while the loaded automaton stays.
    run.ui.reset_choice->value(1);
    press(run.ui.reset_choice);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("read as the BLIF subset"), std::string::npos);
    EXPECT_EQ(run.ui.reset_choice->value(), 0);
    EXPECT_NE(run.automaton, nullptr);
}

} // namespace
