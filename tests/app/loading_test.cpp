// Loading a model from the window: the chooser, the messages of every failure, the output
// menu, and the look the window is left in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "models.h"
#include "shell_fixture.h"

namespace {

using LoadingTest = ShellTest;
using testing::ElementsAre;

// Drives the loading of models and compares what the window shows afterwards with what the run
// holds: the automaton, the output names, and the log and report names derived from the model's
// path. Successful loads cover several formats; failing ones start from a window that already has
// a model, so that leftovers would show. Some tests also look at the window as it was when a
// message was told, since failures are reported at different points of the load.
TEST_F(LoadingTest, AsksForAModelFileOfEveryReadFormatWithTheChooser) {
    load(std::nullopt);
    ASSERT_EQ(chooser_calls.size(), 1u);
    EXPECT_EQ(chooser_calls[0],
              (std::array<std::string, 4>{"load blif file", "", "*.{blif,v,sv,aag,aig,sby}", ""}));
}

TEST_F(LoadingTest, AFormalJobFillsTheMenuWithItsAssertionsAndCovers) {
    // TRELVANE_SOURCE_DIR is joined to its neighbours as a string literal, so the job names the
    // design by its place in the source tree.
    const std::string path =
        write_model("decade.sby", "[options]\nmode prove\n[script]\nread -formal decade.sv\n"
                                  "prep -top decade\n[files]\n" TRELVANE_SOURCE_DIR
                                  "/examples/formal/decade.sv\n");
    load(path);
    // The streamed text is evaluated only when the check fails, that is when messages[0] exists.
    EXPECT_TRUE(messages.empty()) << messages[0].text;
    ASSERT_NE(run.automaton, nullptr);
    // The order of the two properties is left open here, unlike that of outputs in the tests
    // below.
    EXPECT_THAT(menu_labels(), testing::UnorderedElementsAre("a_max", "c_nine"));
}

TEST_F(LoadingTest, ALoadedModelFillsTheMenuWithItsOutputsInOrder) {
    const std::string path = write_model("verdicts.blif", verdicts_model);
    load(path);
    EXPECT_TRUE(messages.empty()) << messages[0].text;
    ASSERT_NE(run.automaton, nullptr);
    EXPECT_STREQ(run.ui.file_output->value(), path.c_str());
    EXPECT_TRUE(run.ui.output_choice->visible());
    EXPECT_THAT(menu_labels(), ElementsAre("y", "z"));
    EXPECT_THAT(run.output_names, ElementsAre("y", "z"));
    // Null means that no item is picked: filling the menu must not choose the first output.
    EXPECT_EQ(run.ui.output_choice->mvalue(), nullptr);
    EXPECT_EQ(run.log_name, path + ".log");
    EXPECT_EQ(run.rst_name, path + ".rst");
    EXPECT_TRUE(std::filesystem::exists(run.log_name));
    // The check buttons wait for a pick, even though the model is ready.
    for (Fl_Button* button : run.ui.check_buttons()) {
        EXPECT_FALSE(button->visible()) << button->label();
    }
}

TEST_F(LoadingTest, AnAigerModelFillsTheMenuWithItsProperties) {
    // The header announces two bad states, literals 10 and 0. The symbol line names just the
    // second, so the first is shown by its position, b0.
    const std::string path = write_model(
        "shift.aag", "aag 5 1 2 0 2 2\n2\n4 2 0\n6 4 0\n10\n0\n8 4 6\n10 8 2\nb1 never\n");
    load(path);
    EXPECT_TRUE(messages.empty()) << messages[0].text;
    ASSERT_NE(run.automaton, nullptr);
    EXPECT_THAT(menu_labels(), ElementsAre("b0", "never"));
}

TEST_F(LoadingTest, AModelNamedOnTheCommandLineLoadsWithoutTheChooser) {
    const std::string path = write_model("verdicts.blif", verdicts_model);
    // Calls the loader directly with the path, as no chooser may open.
    load_model_file(run, path);
    EXPECT_TRUE(chooser_calls.empty());
    EXPECT_TRUE(messages.empty()) << messages[0].text;
    EXPECT_STREQ(run.ui.file_output->value(), path.c_str());
    EXPECT_THAT(menu_labels(), ElementsAre("y", "z"));
}

TEST_F(LoadingTest, PickingAnOutputOffersTheChecks) {
    load(write_model("verdicts.blif", verdicts_model));
    pick(1);
    for (Fl_Button* button : run.ui.check_buttons()) {
        EXPECT_TRUE(button->visible()) << button->label();
    }
}

// Verilog goes through yosys, standard BLIF through its own reader: the menu shows each
// output's name whole.
TEST_F(LoadingTest, VerilogAndStandardBlifFillTheMenuWithTheirNames) {
    load(write_model("pair.v", "module pair(input clk, input a, output reg [1:0] q = 0);\n"
                               "  always @(posedge clk) q <= {q[0], a};\nendmodule\n"));
    EXPECT_TRUE(messages.empty()) << messages[0].text;
    // A vector output becomes one entry per bit, lowest first.
    EXPECT_THAT(run.output_names, ElementsAre("q[0]", "q[1]"));
    EXPECT_THAT(menu_labels(), ElementsAre("q[0]", "q[1]"));
    // FLTK menus read / as a submenu and & as a shortcut mark when items are added, so such a name
    // is easily cut or altered on its way.
    load(write_model("names.blif", ".model m\n.inputs clk $a\n.outputs y/1&_\n"
                                   ".latch $a y/1&_ re clk 2\n.end\n"));
    EXPECT_TRUE(messages.empty()) << messages[0].text;
    EXPECT_THAT(run.output_names, ElementsAre("y/1&_"));
}

struct failure_case {
    const char* name;
    const char* model;   // null: no such file
    const char* message; // "{path}" stands for the model's path
};

class LoadFailure : public ShellTest, public testing::WithParamInterface<failure_case> {};

// A model is loaded and picked first, so the failure has something to clear. The log and report
// names must still move to the failing path; the log is created, the report is not.
TEST_P(LoadFailure, IsToldAndLeavesNoModel) {
    load(write_model("verdicts.blif", verdicts_model));
    pick(0);
    const std::string path = folder + "/failing.blif";
    // For a null model the file is left unwritten, which gives the "missing" case.
    if (GetParam().model != nullptr) {
        write_model("failing.blif", GetParam().model);
    }
    load(path);
    std::string message = GetParam().message;
    const std::size_t placeholder = message.find("{path}");
    // 6 is the length of the placeholder. Only the parse error carries it.
    if (placeholder != std::string::npos)
        message.replace(placeholder, 6, path);
    EXPECT_THAT(texts_shown(), ElementsAre(message));
    expect_no_model_look();
    EXPECT_EQ(run.log_name, path + ".log");
    EXPECT_EQ(run.rst_name, path + ".rst");
    EXPECT_TRUE(std::filesystem::exists(run.log_name));
    EXPECT_FALSE(std::filesystem::exists(run.rst_name));
}

INSTANTIATE_TEST_SUITE_P(
    Models, LoadFailure,
    testing::Values(failure_case{"missing", nullptr, "file not found!"},
                    failure_case{"broken", broken_model,
                                 "error in parsing file! \n{path}:6: .latch needs: input output "
                                 "[type control] [initial value]"},
                    failure_case{"loop", loop_model, "ERROR DEPENDANCE LOOP DETECTED!"}),
    [](const testing::TestParamInfo<failure_case>& info) { return info.param.name; });

TEST_F(LoadingTest, AMissingModelLeavesAnEmptyLog) {
    load(folder + "/missing.blif");
    // An ASSERT, since file_size throws when the file does not exist.
    ASSERT_TRUE(std::filesystem::exists(folder + "/missing.blif.log"));
    EXPECT_EQ(std::filesystem::file_size(folder + "/missing.blif.log"), 0u);
}

TEST_F(LoadingTest, ALoopIsToldWhileTheModelsPathIsShown) {
    const std::string previous = write_model("verdicts.blif", verdicts_model);
    load(previous);
    const std::string path = write_model("loop.blif", loop_model);
    load(path);
    ASSERT_EQ(messages.size(), 1u);
    // A loop is told late: the window already shows the new path and has hidden the output menu.
    EXPECT_EQ(messages[0].file_field, path);
    EXPECT_FALSE(messages[0].choice_visible);
}

TEST_F(LoadingTest, AParseErrorIsToldBeforeTheWindowChanges) {
    const std::string previous = write_model("verdicts.blif", verdicts_model);
    load(previous);
    load(write_model("broken.blif", broken_model));
    ASSERT_EQ(messages.size(), 1u);
    // A parse error is told earlier than a loop: the window still shows the previous path and menu
    // at that moment, though both failures end in the same look.
    EXPECT_EQ(messages[0].file_field, previous);
    EXPECT_TRUE(messages[0].choice_visible);
}

TEST_F(LoadingTest, CancellingAfterALoadDropsTheModel) {
    load(write_model("verdicts.blif", verdicts_model));
    pick(0);
    // nullopt stands for a chooser closed without a file. Cancelling does not keep the earlier
    // model.
    load(std::nullopt);
    EXPECT_THAT(texts_shown(), ElementsAre("file not selected!"));
    expect_no_model_look();
}

TEST_F(LoadingTest, ASecondModelReplacesTheMenuAndTheNamesGivenToChecks) {
    load(write_model("verdicts.blif", verdicts_model));
    pick(1);
    // Kept as an address to compare with. The next load replaces the model, so this pointer must
    // not be followed afterwards.
    const b_automaton* first = run.automaton.get();
    const std::string path = write_model("marked.blif", marked_names_model);
    load(path);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(run.automaton.get(), first);
    EXPECT_THAT(run.output_names, ElementsAre("_z", "at@1", "x_y"));
    EXPECT_EQ(menu_labels().size(), 3u);
    // The pick made in the first menu must not carry over, or the press below would check an
    // output the user never chose.
    EXPECT_EQ(run.ui.output_choice->mvalue(), nullptr);
    EXPECT_EQ(run.rst_name, path + ".rst");
    // Buttons shown for the first model stay, but do nothing until an output is picked.
    EXPECT_TRUE(run.ui.always_true_button->visible());
    press(run.ui.always_true_button);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(std::filesystem::exists(run.rst_name));
}

TEST_F(LoadingTest, AModelWithoutOutputsShowsAnEmptyChoice) {
    load(write_model("quiet.blif", no_outputs_model));
    EXPECT_TRUE(messages.empty());
    // A model without outputs is still a loaded one: the automaton exists and the menu is visible,
    // which sets it apart from a failed load.
    EXPECT_NE(run.automaton, nullptr);
    EXPECT_TRUE(run.ui.output_choice->visible());
    EXPECT_TRUE(menu_labels().empty());
    EXPECT_TRUE(run.output_names.empty());
}

} // namespace
