// Running the checks from their buttons: the verdict told for every button in both senses,
// the report it names, and the computing box around the run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "models.h"
#include "shell_fixture.h"

namespace {

using testing::ElementsAre;

// Presses the check buttons of a loaded model and compares the messages told, the report file and
// the state of the computing box. A table drives one test body through the verdicts; the separate
// tests cover a press with no output picked, output names with special characters, a check that
// exits the process, and a repeated press. The order is load, pick, press: loading sets the
// report's name, and picking chooses the output that the message names.
struct verdict_case {
    const char* name;
    Fl_Button* wintrelvane_interface::*button;
    int output;          // 0: y, constantly 1; 1: z, constantly 0
    const char* message; // "<rst>" stands for the report's full name
};

class Verdict : public ShellTest, public testing::WithParamInterface<verdict_case> {};

TEST_P(Verdict, IsToldWithTheButtonsMessage) {
    load(write_model("verdicts.blif", verdicts_model));
    pick(GetParam().output);
    // Taken before the press, so the file looked for at the end is the one named by the load.
    const std::filesystem::path report = run.rst_name;
    EXPECT_TRUE(press(run.ui.*GetParam().button));

    std::string expected = GetParam().message;
    if (const auto at = expected.find("<rst>"); at != std::string::npos) {
        // 5 is the length of the placeholder. Rows without it keep their text unchanged.
        expected.replace(at, 5, run.rst_name);
    }
    // An ASSERT, because messages[0] is read next and must exist.
    ASSERT_THAT(texts_shown(), ElementsAre(expected));
    // The box's state was recorded when the message was told: it is still up at that moment and
    // gone once the press returns.
    EXPECT_TRUE(messages[0].computing_box_visible);
    EXPECT_FALSE(run.ui.computing_box->visible());
    // The report is expected in each row, even where the message does not mention it, as for y
    // always true.
    EXPECT_TRUE(std::filesystem::exists(report));
}

// Seven buttons, each with one output that verifies and one that refutes. The message names the
// report when there is a run to show: a refuted "always" or a verified "exists". Backtrack has its
// own wording when verified but shares the "always false" text when refuted.
INSTANTIATE_TEST_SUITE_P(
    Buttons, Verdict,
    testing::Values(
        verdict_case{"always_true_verified", &wintrelvane_interface::always_true_button, 0,
                     "output y always true: \n\n PROPERTY VERIFIED!"},
        verdict_case{"always_true_refuted", &wintrelvane_interface::always_true_button, 1,
                     "output z always true: FALSE PROPERTY! \n\nresults in <rst>"},
        verdict_case{"always_false_verified", &wintrelvane_interface::always_false_button, 1,
                     "output z always false: \n\n PROPERTY VERIFIED!"},
        verdict_case{"always_false_refuted", &wintrelvane_interface::always_false_button, 0,
                     "output y always false: FALSE PROPERTY! \n\nresults in <rst>"},
        verdict_case{"exists_true_verified", &wintrelvane_interface::exists_true_button, 0,
                     "output y exists as true: \n\n PROPERTY VERIFIED! \n\nresults in <rst>"},
        verdict_case{"exists_true_refuted", &wintrelvane_interface::exists_true_button, 1,
                     "output z exists as true: FALSE PROPERTY!"},
        verdict_case{"exists_false_verified", &wintrelvane_interface::exists_false_button, 1,
                     "output z exists as false: \n\n PROPERTY VERIFIED! \n\nresults in <rst>"},
        verdict_case{"exists_false_refuted", &wintrelvane_interface::exists_false_button, 0,
                     "output y exists as false: FALSE PROPERTY!"},
        verdict_case{"exh_exists_true_verified", &wintrelvane_interface::exh_exists_true_button, 0,
                     "output y exists as true: \n\n PROPERTY VERIFIED! \n\nresults in <rst>"},
        verdict_case{"exh_exists_true_refuted", &wintrelvane_interface::exh_exists_true_button, 1,
                     "output z exists as true: FALSE PROPERTY!"},
        verdict_case{"exh_exists_false_verified", &wintrelvane_interface::exh_exists_false_button,
                     1, "output z exists as false: \n\n PROPERTY VERIFIED! \n\nresults in <rst>"},
        verdict_case{"exh_exists_false_refuted", &wintrelvane_interface::exh_exists_false_button, 0,
                     "output y exists as false: FALSE PROPERTY!"},
        verdict_case{"backtrack_verified", &wintrelvane_interface::backtrack_button, 1,
                     "output z always false by backtract: \n\n PROPERTY VERIFIED!"},
        verdict_case{"backtrack_refuted", &wintrelvane_interface::backtrack_button, 0,
                     "output y always false: FALSE PROPERTY! \n\nresults in <rst>"}),
    [](const testing::TestParamInfo<verdict_case>& info) { return info.param.name; });

using DispatchTest = ShellTest;

TEST_F(DispatchTest, ACheckButtonDoesNothingWhileNoOutputIsPicked) {
    load(write_model("verdicts.blif", verdicts_model));
    // Without a pick the buttons would still be hidden, so they are shown by hand to be pressed.
    show_check_buttons(run.ui);
    for (Fl_Button* button : run.ui.check_buttons()) {
        EXPECT_TRUE(press(button));
    }
    EXPECT_TRUE(messages.empty());
    // The press must stop before the report is opened, not merely stay silent.
    EXPECT_FALSE(std::filesystem::exists(run.rst_name));
    EXPECT_FALSE(run.ui.computing_box->visible());
}

TEST_F(DispatchTest, TheMessageNamesTheOutputAsWritten) {
    load(write_model("marked.blif", marked_names_model));
    const char* const expected[] = {"output _z always true: FALSE PROPERTY! \n\nresults in ",
                                    "output at@1 always true: \n\n PROPERTY VERIFIED!",
                                    "output x_y always true: FALSE PROPERTY! \n\nresults in "};
    for (int index = 0; index < 3; ++index) {
        pick(index);
        press(run.ui.always_true_button);
        ASSERT_EQ(messages.size(), static_cast<std::size_t>(index + 1));
        std::string text = expected[index];
        // A trailing blank marks the texts that end in the report's name. The one for at@1 ends in
        // an exclamation mark and is compared as it stands.
        if (text.back() == ' ') {
            text += run.rst_name;
        }
        EXPECT_EQ(messages.back().text, text);
    }
}

TEST_F(DispatchTest, ACheckThatEndsTheProgramLeavesTheComputingBoxAndTellsNoVerdict) {
    // The threadsafe style runs the test binary anew for the child, which repeats the load and the
    // pick before it reaches the statement below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    load(write_model("unevaluable.blif", unevaluable_model));
    pick(0);
    EXPECT_EXIT(
        {
            set_message_function([this](const std::string& text) {
                // EXPECT_EXIT matches against the child's standard error, so the message and the
                // box's state have to be written there.
                std::cerr << "[computing box "
                          << (run.ui.computing_box->visible() ? "shown" : "hidden") << "] " << text
                          << "\n";
            });
            press(run.ui.exh_exists_true_button);
        },
        testing::ExitedWithCode(1), "\\[computing box shown\\]");
}

TEST_F(DispatchTest, PressingAgainRunsTheCheckAgain) {
    load(write_model("verdicts.blif", verdicts_model));
    pick(1);
    press(run.ui.always_true_button);
    // With the first report removed, the file found at the end can only come from the second
    // press.
    std::filesystem::remove(run.rst_name);
    press(run.ui.always_true_button);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, messages[1].text);
    EXPECT_TRUE(std::filesystem::exists(run.rst_name));
}

} // namespace
