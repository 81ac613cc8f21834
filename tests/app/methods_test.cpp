// The checks by the methods of the method choice, and a check that the user stops: the
// verdicts each method tells, a bounded answer told as such, the report and trace kept for
// the window, and a stopped check that leaves the window and the files as they were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include <FL/Fl.H>

#include "models.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs checks through the method choice and compares the verdict, the method named as having
// answered, and the report and trace kept for the window. The usual order is load, choose a
// method, pick an output, press a check button. Other tests start a check without waiting for its
// end, so that it can be stopped halfway, or use models that exploration cannot handle. After a
// check or a stop, the model folder must hold no leftover worker folder.
std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One check by one method. The pattern in answered may list alternatives, since with auto it is
// not fixed which method finishes first.
struct method_case {
    const char* name;
    int item; // of the method choice: 1 auto, 2 ic3, 3 bmc, 4 kind
    Fl_Button* wintrelvane_interface::*button;
    int output;           // 0: y, constantly 1; 1: z, constantly 0
    const char* message;  // before the note on the method; "<rst>" is the report's name
    const char* answered; // the methods that may have answered, as a pattern
    bool trace;
};

class Method : public ShellTest, public testing::WithParamInterface<method_case> {};

TEST_P(Method, TellsTheVerdictAndWhichMethodAnswered) {
    load(write_model("verdicts.blif", verdicts_model));
    run.ui.method_choice->value(GetParam().item);
    // Setting the value of an FLTK choice does not run its callback, so the press is what tells
    // the program of the new method.
    press(run.ui.method_choice);
    // The depth shows up in the bounded answers as "at most 7 steps"; the other rows do not
    // mention it.
    run.ui.depth_input->value("7");
    pick(GetParam().output);
    EXPECT_TRUE(press(run.ui.*GetParam().button));

    std::string expected = GetParam().message;
    if (const auto at = expected.find("<rst>"); at != std::string::npos) {
        expected.replace(at, 5, run.rst_name);
    }
    ASSERT_EQ(messages.size(), 1u);
    const std::string& text = messages[0].text;
    // The text is split here: the verdict before the note is compared exactly, while the note is
    // matched as a pattern because its time differs from run to run.
    const std::size_t note = text.find("\n\n(answered by ");
    ASSERT_NE(note, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, note), expected);
    EXPECT_TRUE(std::regex_match(text.substr(note),
                                 std::regex(std::string("\n\n\\(answered by (") +
                                            GetParam().answered + ") in [0-9]+\\.[0-9]{2} s\\)")))
        << text.substr(note);
    EXPECT_TRUE(messages[0].computing_box_visible);
    EXPECT_FALSE(run.ui.computing_box->visible());

    // The report is kept for the window in each row, including those whose message does not name
    // it.
    EXPECT_EQ(run.last_report, run.rst_name);
    EXPECT_TRUE(run.ui.report_button->active());
    EXPECT_FALSE(file_text(run.rst_name).empty());
    EXPECT_EQ(!run.last_trace.empty(), GetParam().trace);
    EXPECT_EQ(run.ui.trace_button->active() != 0, GetParam().trace);
    if (GetParam().trace) {
        // last_trace holds the trace's text, not a file name: it begins with the $version section
        // of a VCD file.
        EXPECT_EQ(run.last_trace.rfind("$version", 0), 0u);
        EXPECT_EQ(run.last_trace_output, GetParam().output == 0 ? "y" : "z");
    }
    // The workers' own folder is gone with the check.
    for (const auto& entry : fs::directory_iterator(folder)) {
        // rfind with position 0 tests for a prefix; npos means that the name does not begin with
        // it.
        EXPECT_EQ(entry.path().filename().string().rfind(".trelvane-reports-", 0),
                  std::string::npos)
            << entry.path();
    }
}

// For ic3, bmc and kind a trace is expected when a run was found: "always" refuted or "exists"
// verified. The auto row expects none. The bounded rows show the limit of bmc: z is constantly 0,
// so "always false" holds, yet a search of 7 steps answers NOT DECIDED and names the report.
INSTANTIATE_TEST_SUITE_P(
    Methods, Method,
    testing::Values(
        method_case{"ic3_always_true_verified", 2, &wintrelvane_interface::always_true_button, 0,
                    "output y always true: \n\n PROPERTY VERIFIED!", "ic3", false},
        method_case{"ic3_always_true_refuted", 2, &wintrelvane_interface::always_true_button, 1,
                    "output z always true: FALSE PROPERTY! \n\nresults in <rst>", "ic3", true},
        method_case{"ic3_exists_true_verified", 2, &wintrelvane_interface::exists_true_button, 0,
                    "output y exists as true: \n\n PROPERTY VERIFIED! \n\nresults in <rst>", "ic3",
                    true},
        method_case{"ic3_exists_false_refuted", 2, &wintrelvane_interface::exists_false_button, 0,
                    "output y exists as false: FALSE PROPERTY!", "ic3", false},
        method_case{"ic3_backtrack_verified", 2, &wintrelvane_interface::backtrack_button, 1,
                    "output z always false by backtract: \n\n PROPERTY VERIFIED!", "ic3", false},
        method_case{"bmc_always_false_refuted", 3, &wintrelvane_interface::always_false_button, 0,
                    "output y always false: FALSE PROPERTY! \n\nresults in <rst>", "bmc", true},
        method_case{"bmc_always_false_bounded", 3, &wintrelvane_interface::always_false_button, 1,
                    "output z always false: \n\n NOT DECIDED: no run of at most 7 steps "
                    "contradicts it.\n A bounded search is no proof: raise the depth, or choose "
                    "ic3 or auto. \n\nresults in <rst>",
                    "bmc", false},
        method_case{"bmc_exists_true_bounded", 3, &wintrelvane_interface::exists_true_button, 1,
                    "output z exists as true: \n\n NOT DECIDED: no run of at most 7 steps shows "
                    "it.\n A bounded search is no proof: raise the depth, or choose ic3 or auto. "
                    "\n\nresults in <rst>",
                    "bmc", false},
        method_case{"auto_always_true_refuted", 1, &wintrelvane_interface::always_true_button, 1,
                    "output z always true: FALSE PROPERTY! \n\nresults in <rst>",
                    "explore|kind|ic3", false},
        method_case{"kind_always_true_verified", 4, &wintrelvane_interface::always_true_button, 0,
                    "output y always true: \n\n PROPERTY VERIFIED!", "kind", false},
        method_case{"kind_always_true_refuted", 4, &wintrelvane_interface::always_true_button, 1,
                    "output z always true: FALSE PROPERTY! \n\nresults in <rst>", "kind", true}),
    [](const testing::TestParamInfo<method_case>& info) { return info.param.name; });

using MethodsTest = ShellTest;

TEST_F(MethodsTest, TheExhaustiveButtonsDoNothingWithAnotherMethod) {
    load(write_model("verdicts.blif", verdicts_model));
    pick(0);
    // These are auto, ic3 and bmc. Six presses in total must leave neither a message nor a report.
    for (int item : {1, 2, 3}) {
        run.ui.method_choice->value(item);
        press(run.ui.method_choice);
        EXPECT_TRUE(press(run.ui.exh_exists_true_button));
        EXPECT_TRUE(press(run.ui.exh_exists_false_button));
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(fs::exists(run.rst_name));
    // Back to exploration, where the same button works. The list compared below holds a single
    // text, so none of the earlier presses told anything late. Exploration's message carries no
    // note on the method.
    run.ui.method_choice->value(0);
    press(run.ui.method_choice);
    press(run.ui.exh_exists_true_button);
    EXPECT_EQ(texts_shown(), std::vector<std::string>{"output y exists as true: \n\n PROPERTY "
                                                      "VERIFIED! \n\nresults in " +
                                                      run.rst_name});
}

TEST_F(MethodsTest, StopLeavesTheWindowTheModelAndTheReportAsBefore) {
    load(write_model("counter.blif", counter_model(24)));
    b_automaton* model = run.automaton.get();
    pick(1);
    // A short check on the other output comes first, to leave a report that the stopped check
    // could spoil.
    press(run.ui.exists_true_button);
    ASSERT_EQ(messages.size(), 1u);
    const std::string report = file_text(run.rst_name);

    pick(0);
    // Unlike press, which returns here with the verdict already told, act_on_widget returns while
    // the check is running, so the window can be examined in that state.
    act_on_widget(run, run.ui.exists_true_button);
    ASSERT_NE(run.check, nullptr);
    EXPECT_TRUE(run.ui.computing_box->visible());
    EXPECT_TRUE(run.ui.stop_button->visible());
    // While a check runs, loading and the check buttons are inactive, so the model cannot be
    // replaced under it.
    EXPECT_FALSE(run.ui.load_button->active());
    EXPECT_FALSE(run.ui.always_true_button->active());
    // Until the exploration has told how far it went.
    while (std::string(run.ui.progress_box->label()).find("states explored") == std::string::npos) {
        step_check(run, 20);
        // The check on output 0 has to last until its first progress text. Should it end earlier,
        // run.check is null and the test stops here instead of looping forever.
        ASSERT_NE(run.check, nullptr) << "the check ended before it was stopped";
    }
    EXPECT_THAT(run.ui.progress_box->label(),
                testing::MatchesRegex("explore: [0-9]+ states explored, [0-9]+ waiting, "
                                      "[0-9]+\\.[0-9] s"));
    EXPECT_TRUE(press(run.ui.stop_button));

    EXPECT_EQ(run.check, nullptr);
    // Still the one message of the first check: stopping tells no verdict.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(run.ui.computing_box->visible());
    EXPECT_FALSE(run.ui.stop_button->visible());
    EXPECT_TRUE(run.ui.load_button->active());
    EXPECT_TRUE(run.ui.always_true_button->active());
    EXPECT_EQ(run.automaton.get(), model);
    // Same text as before the stopped check, so a stop neither empties nor partly rewrites the
    // report.
    EXPECT_EQ(file_text(run.rst_name), report);
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().rfind(".trelvane-reports-", 0),
                  std::string::npos)
            << entry.path();
    }

    // The model must remain usable after a stop, so the first check is repeated and has to give
    // its usual verdict.
    pick(1);
    press(run.ui.exists_true_button);
    EXPECT_EQ(texts_shown().back(),
              "output one exists as true: \n\n PROPERTY VERIFIED! \n\nresults in " + run.rst_name);
}

TEST_F(MethodsTest, TooManyNextStatesEndsTheProgramWithoutAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    load(write_model("wide.blif", wide_model()));
    pick(0);
    // The pattern ends in $, so a [message] line printed after the abort text would make the match
    // fail. The message function is replaced only in the child process.
    EXPECT_EXIT(
        {
            set_message_function(
                [](const std::string& text) { std::cerr << "[message] " << text << "\n"; });
            press(run.ui.always_true_button);
        },
        testing::ExitedWithCode(1),
        "parsing terminated ...\nToo many next states! aborting ...\n$");
}

// Exploration gives up on the wide model's successor cases; k-induction in its lane or IC3
// in the other answers, whichever is first.
TEST_F(MethodsTest, AutoAnswersWhereTheExplorationGivesUp) {
    load(write_model("wide.blif", wide_model()));
    run.ui.method_choice->value(1);
    press(run.ui.method_choice);
    pick(0);
    press(run.ui.always_true_button);
    // A single message: the exploration that gives up must not tell its own failure beside the
    // verdict.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(
        messages[0].text,
        testing::MatchesRegex("output y always true: \n\n PROPERTY VERIFIED!\n\n\\(answered "
                              "by (kind|ic3) in .*"));
}

// A model of a standard format starts with auto. Where exploration, chosen by hand, cannot
// run, the window says why in a box and keeps the model, and auto answers the same check. A
// model of the subset starts with exploration again.
TEST_F(MethodsTest, ExplorationThatCannotRunLeavesTheModelOfAStandardFormatLoaded) {
    // The message is what exploration says when it refuses; the answer is the beginning of what
    // auto tells for the same check.
    struct refused_model {
        const char* file;
        const char* text;
        const char* message;
        const char* answer;
    };
    // In the first model constraint literal 3 negates input 2, so the input stays 0, the latch
    // never becomes 1 and the property is verified. In the second, 2^11 = 2048 initial states
    // exceed the limit of 1023, and s[10] may already be 1 at the start, which refutes "always
    // false".
    const refused_model models[] = {
        // A latch that holds the last input, which the constraint keeps at 0.
        {"constrained.aag", "aag 2 1 1 0 0 1 1\n2\n4 2\n4\n3\n",
         "the model has 1 invariant constraint: exploration does not read them. --method ic3 "
         "decides this check.",
         "output b0 always false: \n\n PROPERTY VERIFIED!\n\n(answered by "},
        // A shift register without a reset: 2^11 initial states.
        {"shifter.v",
         "module shifter(input clk, input d, output last);\n"
         "  reg [10:0] s;\n"
         "  always @(posedge clk) s <= {s[9:0], d};\n"
         "  assign last = s[10];\n"
         "endmodule\n",
         "11 registers start free: exploration cannot enumerate the initial states within the "
         "limit of 1023 successor cases. --method ic3 decides this check.",
         "output last always false: FALSE PROPERTY! "},
    };
    for (const refused_model& model : models) {
        SCOPED_TRACE(model.file);
        // Cleared for each model, because the counts below start from zero.
        messages.clear();
        load(write_model(model.file, model.text));
        ASSERT_TRUE(run.automaton);
        // Loading sets the method again: the second model starts with auto whatever was chosen for
        // the first.
        EXPECT_EQ(chosen_method(run.ui), check_method::automatic);
        run.ui.method_choice->value(0);
        press(run.ui.method_choice);
        pick(0);
        press(run.ui.always_false_button);
        ASSERT_EQ(texts_shown(), std::vector<std::string>{model.message});
        // A refusal differs from the exit in the wide model's test above: the model stays loaded
        // and the button can be pressed again.
        EXPECT_TRUE(run.automaton);
        EXPECT_TRUE(run.ui.always_false_button->active());

        run.ui.method_choice->value(1);
        press(run.ui.method_choice);
        // No new pick is needed, as the refusal leaves the chosen output in place.
        press(run.ui.always_false_button);
        ASSERT_EQ(messages.size(), 2u);
        // Only the beginning is compared, since the refuted answer goes on with more text before
        // the note.
        EXPECT_THAT(messages[1].text, testing::StartsWith(model.answer));
        EXPECT_THAT(messages[1].text, testing::HasSubstr("(answered by "));
    }
    // The method was left on auto by the loop, so finding exploration here shows that the load
    // itself switched it back.
    load(write_model("verdicts.blif", verdicts_model));
    EXPECT_EQ(chosen_method(run.ui), check_method::explore);
}

} // namespace
