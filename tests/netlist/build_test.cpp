// A netlist becomes the automaton the subset reader makes of the same model: the same
// layout of signals and the same reports; and a netlist that no layout can hold is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "bdd/manager.h"
#include "blif/load.h"
#include "check/checks.h"
#include "netlist/build.h"

namespace {

namespace fs = std::filesystem;

// A registered output (q), a signal feeding two latches (d), an off-set cover (d), a
// constant cover (k) and an output read by a register's next state (y).
const char* const model_text = ".model m\n.inputs a b\n.outputs q y\n"
                               ".latch d q 0\n.latch d r 1\n.latch y s 0\n"
                               ".names a r d\n00 0\n"
                               ".names k\n1\n"
                               ".names b k s y\n1-1 1\n-1- 1\n.end\n";

// The model of model_text written by hand. In a row, 0 and 1 are the values to match, 2 stands for
// '-', and the last number is the output's value: "1-1 1" becomes {1, 2, 1, 1} and the off-set row
// "00 0" becomes {0, 0, 0}.
netlist model_netlist() {
    netlist model;
    model.inputs = {"a", "b"};
    model.outputs = {"q", "y"};
    model.registers = {{"d", "q", initial_value::zero},
                       {"d", "r", initial_value::one},
                       {"y", "s", initial_value::zero}};
    model.covers = {{{"a", "r", "d"}, {{0, 0, 0}}},
                    {{"k"}, {{1}}},
                    {{"b", "k", "s", "y"}, {{1, 2, 1, 1}, {2, 1, 2, 1}}}};
    return model;
}

// The elapsed time differs from run to run, so its line is cut out before two reports are
// compared.
std::string report_without_time(const std::string& file) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::regex_replace(text, std::regex("TERMINATED IN [0-9]+ SECONDS"), "");
}

// Runs the four forward checks on each output and collects their reports. The order is fixed, so
// two automata with the same number of outputs can be compared entry by entry.
std::vector<std::string> forward_reports(b_automaton& automaton, const std::string& file) {
    std::vector<std::string> reports;
    for (auto* check : {check_always_true_property, check_always_false_property,
                        check_exists_true_property, check_exists_false_property}) {
        for (int output = 0; output < automaton.nb_outputs(); ++output) {
            check(file, &automaton, {}, output, nullptr);
            // Each check writes to the same file, so its report is read before the next one runs.
            reports.push_back(report_without_time(file));
        }
    }
    return reports;
}

TEST(NetlistBuild, GivesTheAutomatonOfTheSubsetReader) {
    fs::create_directories("netlist_build");
    std::ofstream("netlist_build/m.blif") << model_text;
    // Keeps the loader's progress lines out of the test output.
    testing::internal::CaptureStderr();
    blif_load_result loaded = load_blif_model("netlist_build/m.blif");
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded.loaded) << loaded.message;

    built_automaton built = build_automaton(model_netlist());
    ASSERT_TRUE(built.automaton) << built.refusal;
    // The built automaton is sorted before its checks run, and an empty result means that this
    // succeeded.
    ASSERT_TRUE(built.automaton->sort().empty());
    b_automaton& expected = *loaded.automaton;
    b_automaton& actual = *built.automaton;
    // The layout is compared before the reports, so a shifted variable shows up here and not as a
    // puzzling difference in report text.
    EXPECT_EQ(actual.state_vars_list(), expected.state_vars_list());
    EXPECT_EQ(actual.next_state_vars_list(), expected.next_state_vars_list());
    ASSERT_EQ(actual.nb_outputs(), expected.nb_outputs());
    for (int i = 0; i < expected.nb_outputs(); ++i)
        EXPECT_EQ(actual.nom_output(i), expected.nom_output(i));
    EXPECT_EQ(actual.nb_inputs(), expected.nb_inputs());
    EXPECT_EQ(actual.nb_locals(), expected.nb_locals());
    // Each side writes to its own file, so no report of one can be read as the other's.
    EXPECT_EQ(forward_reports(actual, "netlist_build/built.rst"),
              forward_reports(expected, "netlist_build/loaded.rst"));
}

TEST(NetlistBuild, FreeRegistersKeepTheirMarkInTheInitialState) {
    netlist model;
    model.outputs = {"q"};
    model.registers = {{"n", "q", initial_value::free}, {"n", "p", initial_value::one}};
    model.covers = {{{"q", "n"}, {{0, 1}}}};
    built_automaton built = build_automaton(model);
    ASSERT_TRUE(built.automaton) << built.refusal;
    // etat_init writes through a bare pointer, so the array needs room for every variable of the
    // manager.
    std::vector<int> values(
        static_cast<std::size_t>(built.automaton->manager_associe()->nb_vars()));
    built.automaton->etat_init(values.data());
    // The free register q keeps the mark 2 instead of a chosen value, while p, listed second,
    // starts at 1.
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], 1);
}

TEST(NetlistBuild, RefusesWhatNoLayoutHolds) {
    struct refused_case {
        const char* what;
        netlist model;
        const char* refusal;
    };
    // Each netlist lists its inputs, outputs, registers, covers and constraints in that order. A
    // cover without rows still defines its signal, so {{"q"}, {}} clashes with the latch of q. A
    // constraint has to be a signal that logic defines: an input is refused with the same words as
    // an unknown name.
    const std::vector<refused_case> cases = {
        {"input and output", {{"a"}, {"a"}, {}, {}, {}}, "signal a is both an input and an output"},
        {"input defined", {{"a"}, {}, {}, {{{"a"}, {{1}}}}, {}}, "input a is defined by logic"},
        {"register defined",
         {{}, {}, {{"n", "q", initial_value::zero}}, {{{"q"}, {}}}, {}},
         "register q is defined by logic as well as by its latch"},
        {"defined twice",
         {{}, {"y"}, {}, {{{"y"}, {}}, {{"y"}, {{1}}}}, {}},
         "signal y is defined twice"},
        {"register on two lines",
         {{}, {}, {{"n", "q", initial_value::zero}, {"m", "q", initial_value::one}}, {}, {}},
         "register q is on two latches"},
        {"register and input",
         {{"q"}, {}, {{"n", "q", initial_value::zero}}, {}, {}},
         "register q is also an input"},
        {"constraint on an input",
         {{"a"}, {}, {}, {}, {"a"}},
         "constraint a is no signal of the model's logic"},
        {"constraint without logic",
         {{"a"}, {"y"}, {}, {{{"a", "y"}, {{1, 1}}}}, {"c"}},
         "constraint c is no signal of the model's logic"},
    };
    for (const refused_case& c : cases) {
        const built_automaton built = build_automaton(c.model);
        // A refusal comes with no automaton, so a caller can test the pointer alone.
        EXPECT_FALSE(built.automaton) << c.what;
        EXPECT_EQ(built.refusal, c.refusal) << c.what;
    }
}

} // namespace
