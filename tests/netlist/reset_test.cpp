// The reset phase of a netlist: which input the window takes for the reset by its name,
// the requests as the command line writes them, and the requests refused.
#include <gtest/gtest.h>

#include "netlist/reset.h"

namespace {

// The flag active_high is compared only when chosen is not empty, so its value in the rows that
// expect no reset has no effect.
struct naming_case {
    std::vector<std::string> inputs;
    std::string chosen; // empty: none
    bool active_high;
};

TEST(ResetPhase, TheConventionalResetIsTheOneInputSoNamed) {
    // Together the rows fix the naming rule. Case does not matter, rst or reset may stand alone,
    // and core_rst shows that a prefix set off by an underscore is accepted. An n before or after
    // the word makes the reset active low. Letters that merely contain it, as in burst or resets,
    // do not count. Two candidates give no choice, even when their polarities differ, as rst_n and
    // bus_rst do.
    const std::vector<naming_case> cases = {
        {{"clk_en", "rst", "data"}, "rst", true},
        {{"RESET"}, "RESET", true},
        {{"rst_n"}, "rst_n", false},
        {{"RstN"}, "RstN", false},
        {{"reset_n"}, "reset_n", false},
        {{"resetn"}, "resetn", false},
        {{"nreset"}, "nreset", false},
        {{"core_rst"}, "core_rst", true},
        {{"Core_Rst_N"}, "Core_Rst_N", false},
        {{"rst", "reset"}, "", true},
        {{"rst_n", "bus_rst"}, "", true},
        {{"first", "burst", "restart", "resets"}, "", true},
        {{}, "", true},
    };
    for (const naming_case& c : cases) {
        const reset_request found = conventional_reset(c.inputs);
        // The first input labels a failing row, because chosen is empty in several of them; the
        // last row has no inputs at all, hence the guard before indexing.
        EXPECT_EQ(found.input, c.chosen) << (c.inputs.empty() ? "" : c.inputs[0]);
        if (!c.chosen.empty()) {
            EXPECT_EQ(found.active_high, c.active_high) << c.chosen;
        }
    }
}

TEST(ResetPhase, RequestsAreWrittenAsOnTheCommandLine) {
    const reset_request low = reset_named("!rst_n");
    EXPECT_EQ(low.input, "rst_n");
    EXPECT_FALSE(low.active_high);
    EXPECT_EQ(reset_text(low), "!rst_n");
    const reset_request high = reset_named("rst");
    EXPECT_TRUE(high.active_high);
    EXPECT_EQ(reset_text(high), "rst");
}

TEST(ResetPhase, TheCounterCountsTheStepsAndTheDesignReadsTheDrivenInput) {
    netlist model;
    model.inputs = {"rst", "a"};
    model.outputs = {"y"};
    model.registers = {{"rst", "q", initial_value::free}};
    model.covers = {{{"a", "rst", "y"}, {{1, 1, 1}}}};

    // Refused requests go to a copy, so the accepted request below starts from the model exactly
    // as built here.
    netlist refused = model;
    // A register (q) and an output (y) are known names in the wrong role, while b is unknown
    // everywhere and gets a different message.
    EXPECT_EQ(add_reset_phase(refused, {"q", true, 1, false}),
              "reset q is not an input of the model");
    EXPECT_EQ(add_reset_phase(refused, {"y", true, 1, false}),
              "reset y is not an input of the model");
    EXPECT_EQ(add_reset_phase(refused, {"b", true, 1, false}),
              "reset b: no input of that name in the model");
    EXPECT_EQ(add_reset_phase(refused, {"rst", true, 0, false}), "reset cycles must be at least 1");

    ASSERT_EQ(add_reset_phase(model, {"rst", true, 5, false}), "");
    EXPECT_EQ(model.registers[0].next, reset_driven_name) << "a latch that reads the input";
    EXPECT_EQ(model.covers[0].names[1], reset_driven_name) << "a cover that reads the input";
    // 0 to 5 takes three bits, each starting at 0.
    ASSERT_EQ(model.registers.size(), 4u);
    // Counting starts at 1 because register 0 is the model's own latch q; the three counter bits
    // follow it.
    for (std::size_t k = 1; k < model.registers.size(); ++k) {
        EXPECT_TRUE(is_reset_counter(model.registers[k].name));
        EXPECT_EQ(model.registers[k].initial, initial_value::zero);
    }
    EXPECT_FALSE(is_reset_counter("q"));
    EXPECT_EQ(model.inputs, (std::vector<std::string>{"rst", "a"})) << "the input stays";
}

} // namespace
