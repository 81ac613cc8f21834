// What a check leaves for the window: the report in a text view, and the trace read back
// from its dump and shown as waveforms, saved as a dump, or handed to GTKWave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <FL/Fl.H>

#include "app/trace_window.h"
#include "app/waveform.h"
#include "models.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

// The first tests feed dump text to read_vcd, which gives one string per signal bit with one
// character per step, and follow it through arranged, grouped and hexadecimal_value to the rows of
// a trace_window. The LastCheck tests go the whole way: they load a model or job into the shell,
// run a check, and open the report and trace that it left. Files are read back in binary, so that
// comparisons cover the bytes as written.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Three signals over three steps: a rises at step 1, b falls at step 2, o has no value.
const char* const small_dump = "$version test $end\n"
                               "$timescale 1ns $end\n"
                               "$scope module m $end\n"
                               "$var wire 1 ! a $end\n"
                               "$var wire 1 \" b $end\n"
                               "$var wire 1 # o $end\n"
                               "$upscope $end\n$enddefinitions $end\n"
                               "#0\n$dumpvars\n0!\n1\"\nx#\n$end\n"
                               "#1\n1!\n"
                               "#2\n0\"\n"
                               "#3\n";

TEST(Waveform, ReadsEveryStepOfEverySignal) {
    const std::optional<waveform> wave = read_vcd(small_dump);
    ASSERT_TRUE(wave);
    EXPECT_THAT(wave->names, ElementsAre("a", "b", "o"));
    // A signal keeps its value until the next change: a is 0 at #0 and 1 from #1 on, hence 011.
    EXPECT_THAT(wave->values, ElementsAre("011", "110", "xxx"));
    // The last time, #3, carries no change and only closes the step before it, so four times make
    // three steps.
    EXPECT_EQ(wave->steps, 3u);
    EXPECT_EQ(wave->row_of("b"), 1);
    // A name that is not there gives -1, so a row must be known to exist before it is used as an
    // index.
    EXPECT_EQ(wave->row_of("c"), -1);
}

TEST(Waveform, RefusesWhatIsNoDump) {
    const char* const cases[] = {
        "",
        "not a dump\n",
        "$var wire 1 ! a $end\n$enddefinitions $end\n", // no time
        "#0\n1!\n#1\n",                                 // no signal
        "$var wire 1 ! a $end\n#2\n1!\n#1\n",           // time going back
        "$var wire 1 ! a $end\n#x\n",                   // no number
    };
    for (const char* text : cases) {
        EXPECT_FALSE(read_vcd(text)) << text;
    }
}

TEST(Waveform, ArrangesTheCheckedOutputFirstThenOutputsInputsAndTheRest) {
    // The dump's order a, b, o becomes o, b, a, and the values move with their names. The checked
    // output is also in the list of outputs but is shown once.
    const waveform wave = arranged(*read_vcd(small_dump), "o", {"b", "o"}, {"a"});
    EXPECT_THAT(wave.names, ElementsAre("o", "b", "a"));
    EXPECT_THAT(wave.values, ElementsAre("xxx", "110", "011"));
    EXPECT_THAT(wave.roles,
                ElementsAre(signal_role::output, signal_role::output, signal_role::input));
    EXPECT_EQ(wave.steps, 3u);

    // A checked name that the dump lacks adds no row. Without lists of outputs and inputs the
    // dump's order stays and each signal counts as state.
    const waveform plain = arranged(*read_vcd(small_dump), "none", {}, {});
    EXPECT_THAT(plain.names, ElementsAre("a", "b", "o"));
    EXPECT_THAT(plain.roles,
                ElementsAre(signal_role::state, signal_role::state, signal_role::state));
}

// Vectors as the proof engine writes them and as other tools do: a range in either
// direction, none, and values shorter than the vector.
const char* const bus_dump = "$scope module m $end\n"
                             "$var wire 4 ! q [3:0] $end\n"
                             "$var wire 2 \" d [0:1] $end\n"
                             "$var wire 3 # v $end\n"
                             "$var wire 1 $ e [5] $end\n"
                             "$enddefinitions $end\n"
                             "#0\n$dumpvars\nb1010 !\nb01 \"\nbx #\n1$\n$end\n"
                             "#1\nb1 !\nb10 \"\nb1x1 #\n"
                             "#2\nB0111 !\nbz #\n"
                             "#3\n";

TEST(Waveform, ReadsEachBitOfAVector) {
    const std::optional<waveform> wave = read_vcd(bus_dump);
    ASSERT_TRUE(wave);
    // Bits come in the order of the declared range, so d [0:1] starts with d[0]. A vector without
    // a range counts down to 0, and a single bit keeps its declared index.
    EXPECT_THAT(wave->names, ElementsAre("q[3]", "q[2]", "q[1]", "q[0]", "d[0]", "d[1]", "v[2]",
                                         "v[1]", "v[0]", "e[5]"));
    // Short values are filled up on the left: b1 for q is 0001, while bx for v is xxx. So q goes
    // 1010, 0001, 0111, and its highest bit reads 100. A z is read as x, and d, which has no
    // change at #2, keeps 10.
    EXPECT_THAT(wave->values,
                ElementsAre("100", "001", "101", "011", "011", "100", "x1x", "xxx", "x1x", "111"));
}

TEST(Waveform, GroupsTheBitsOfEachRoleAndShowsBusesInHexadecimal) {
    const std::optional<waveform> read = read_vcd(bus_dump);
    ASSERT_TRUE(read);
    // d[1] is an input and d[0] an output: no bus across roles.
    const waveform wave = arranged(*read, "q[1]", {"q[0]", "q[1]", "q[2]", "q[3]", "d[0]"},
                                   {"d[1]", "v[0]", "v[1]", "v[2]"});
    std::vector<std::string> names;
    std::vector<signal_role> roles;
    for (const waveform_group& group : grouped(wave)) {
        names.push_back(group.signals.shown_name());
        roles.push_back(group.role);
    }
    // A lone bit keeps its own name instead of a range, as d[0], d[1] and e[5] show.
    EXPECT_THAT(names, ElementsAre("q[3:0]", "d[0]", "d[1]", "v[2:0]", "e[5]"));
    EXPECT_THAT(roles, ElementsAre(signal_role::output, signal_role::output, signal_role::input,
                                   signal_role::input, signal_role::state));

    // Digits are made from fours counted from the lowest bit: 101111 splits into 10 and 1111,
    // giving 2F. Leading zeros stay, so five zero bits give 00. One x makes its whole digit x and
    // leaves the others: x0001 gives x1.
    const struct {
        std::vector<std::string> bits; // the highest first
        std::string value;
    } cases[] = {
        {{"1", "0", "1", "0"}, "A"},
        {{"1", "0", "1", "1", "1", "1"}, "2F"},
        {{"0", "0", "0", "0", "0"}, "00"},
        {{"x", "0", "0", "0", "1"}, "x1"},
        {{"1", "x"}, "x"},
        {{"1", "1", "1", "1", "1", "1", "1", "1", "0"}, "1FE"},
    };
    for (const auto& c : cases) {
        waveform bus_wave;
        signal_group bus;
        for (const std::string& bit : c.bits) {
            // A group holds row indices, not values. The size before the push is the index of the
            // row added next.
            bus.bits.push_back(bus_wave.values.size());
            bus_wave.values.push_back(bit);
        }
        bus_wave.steps = 1;
        EXPECT_EQ(hexadecimal_value(bus_wave, bus, 0), c.value) << testing::PrintToString(c.bits);
    }
}

// Clicks a row of the waveform as the mouse does.
void click_row(waveform_view& view, int row) {
    // The view reads the mouse position from FLTK's global event fields, so they are set before
    // the event is handed over.
    Fl::e_x = view.x() + 20;
    // The signals start one row height below the top of the view, hence row + 1; the 3 pixels put
    // the click inside the row and off its edge.
    Fl::e_y = view.y() + (row + 1) * waveform_view::row_height + 3;
    view.handle(FL_PUSH);
}

TEST(TraceWindow, ABusOpensIntoItsBitsAndClosesOnAClick) {
    trace_window view(bus_dump, "e[5]", "trace", {"e[5]"}, {"d[0]", "d[1]"});
    ASSERT_NE(view.view, nullptr);
    // The output comes first, then the input bus, then the state in the dump's order. The bus d is
    // shown from its highest bit, although the dump declares it as [0:1].
    EXPECT_THAT(view.rows(), ElementsAre("e[5]", "d[1:0]", "q[3:0]", "v[2:0]"));
    const int closed_height = view.view->h();
    // Row 2 is q. Its four bits are put in below it, so v moves from row 3 to row 7 and the view
    // grows by four rows.
    click_row(*view.view, 2);
    EXPECT_THAT(view.rows(),
                ElementsAre("e[5]", "d[1:0]", "q[3:0]", "q[3]", "q[2]", "q[1]", "q[0]", "v[2:0]"));
    EXPECT_EQ(view.view->h(), closed_height + 4 * waveform_view::row_height);
    // A bit row and a lone signal do nothing; the bus row closes the bus again.
    click_row(*view.view, 3);
    click_row(*view.view, 0);
    EXPECT_EQ(view.rows().size(), 8u);
    click_row(*view.view, 2);
    EXPECT_THAT(view.rows(), ElementsAre("e[5]", "d[1:0]", "q[3:0]", "v[2:0]"));
    EXPECT_EQ(view.view->h(), closed_height);

    // The bus of the checked output starts open, so that its row is seen.
    trace_window checked(bus_dump, "v[1]", "trace", {"v[0]", "v[1]", "v[2]"}, {});
    // Here q and d are both state, so they follow in the dump's order.
    EXPECT_THAT(checked.rows(),
                ElementsAre("v[2:0]", "v[2]", "v[1]", "v[0]", "q[3:0]", "d[1:0]", "e[5]"));
}

TEST(TraceWindow, FindsTheWaveformsAndSavesTheDumpAsWritten) {
    const std::string folder = (fs::current_path() / "trace_window_saves").string();
    // The folder is emptied first because the test later counts its files.
    fs::remove_all(folder);
    fs::create_directories(folder);
    trace_window view(small_dump, "b", "trace of b");
    EXPECT_TRUE(view.readable());
    EXPECT_STREQ(view.window->label(), "trace of b");

    std::vector<std::string> proposed;
    std::optional<std::string> answer = folder + "/saved.vcd";
    // The returned pointer refers to answer, which the lambda holds by reference, so changing
    // answer between saves changes what the dialog replies.
    view.choose_file = [&](const char* title, const char* pattern, const char* name) {
        EXPECT_STREQ(title, "save trace as VCD");
        EXPECT_STREQ(pattern, "*.vcd");
        proposed.push_back(name);
        return answer ? answer->c_str() : nullptr;
    };
    view.save();
    EXPECT_EQ(file_text(folder + "/saved.vcd"), small_dump);
    // The proposed name is made from the checked output, b.
    EXPECT_THAT(proposed, ElementsAre("b.vcd"));

    answer.reset();
    view.save(); // cancelled: nothing written, nothing told
    // The folder still holds only the file of the first save.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    std::vector<std::string> told;
    const message_function previous =
        set_message_function([&told](const std::string& text) { told.push_back(text); });
    // The folder does not exist, so the file cannot be opened and the failure must reach the user.
    answer = folder + "/no/such/folder/saved.vcd";
    view.save();
    // The function refers to the local vector, so it is taken out before the vector ends.
    set_message_function(previous);
    EXPECT_THAT(told, ElementsAre("cannot write the trace to '" + *answer + "'"));
}

TEST(TraceWindow, GtkwaveIsOfferedWhenOnThePath) {
    EXPECT_TRUE(program_on_path("sh"));
    EXPECT_FALSE(program_on_path("no-such-program-here"));
    trace_window view(small_dump, "a", "trace");
    // Whether GTKWave is installed depends on the machine, so the button is compared with the
    // search of the path and not with a fixed answer.
    EXPECT_EQ(view.gtkwave_button->active() != 0, program_on_path("gtkwave"));
}

TEST(TraceWindow, ClosingHidesItWithoutReachingTheMainLoop) {
    trace_window view(small_dump, "a", "trace");
    view.show();
    EXPECT_TRUE(view.window->shown());
    // Emptying the queue first makes sure that anything found after the close comes from the close
    // itself.
    while (Fl::readqueue() != nullptr) {
    }
    // FLTK's default callback for a window also puts it in the queue, where the main loop would
    // take it for a widget to act on; the window's own callback must only hide it.
    view.window->do_callback(); // what Escape and the window manager do
    EXPECT_FALSE(view.window->shown());
    EXPECT_EQ(Fl::readqueue(), nullptr);
}

using LastCheck = ShellTest;

TEST_F(LastCheck, ShowsTheReportAndTheTraceOfTheAnswer) {
    load(write_model("verdicts.blif", verdicts_model));
    // No check has run since the load, so there is neither a report nor a trace to open.
    EXPECT_FALSE(run.ui.report_button->active());
    EXPECT_FALSE(run.ui.trace_button->active());
    run.ui.method_choice->value(2); // ic3
    press(run.ui.method_choice);
    // Index 1 is z, although the model declares z before y.
    pick(1);
    press(run.ui.always_true_button); // z is 0 on the first step: a trace of one step

    ASSERT_TRUE(run.ui.report_button->active());
    press(run.ui.report_button);
    ASSERT_NE(run.report_view, nullptr);
    EXPECT_TRUE(run.report_view->window->shown());
    // The buffer returns a copy that the caller must free.
    char* shown = run.report_view->text->buffer()->text();
    EXPECT_EQ(shown, file_text(run.rst_name));
    free(shown);
    run.report_view->window->do_callback(); // what Escape and the window manager do
    EXPECT_FALSE(run.report_view->window->shown());
    EXPECT_EQ(Fl::readqueue(), nullptr);

    ASSERT_TRUE(run.ui.trace_button->active());
    press(run.ui.trace_button);
    ASSERT_NE(run.trace_view, nullptr);
    EXPECT_TRUE(run.trace_view->readable());
    EXPECT_TRUE(run.trace_view->window->shown());
    EXPECT_STREQ(run.trace_view->window->label(), "trace of z: always-true by ic3");
    // The window puts the checked output first, then the other output, the input and the register,
    // while the dump read below has an order of its own.
    EXPECT_THAT(run.trace_view->rows(), ElementsAre("z", "y", "a", "s"));
    const std::optional<waveform> wave = read_vcd(run.last_trace);
    ASSERT_TRUE(wave);
    EXPECT_THAT(wave->names, ElementsAre("s", "a", "y", "z"));
    // A refuting trace ends on the step where the output is 0.
    EXPECT_EQ(wave->values[static_cast<std::size_t>(wave->row_of("z"))].back(), '0');

    // A verified check has no trace; loading forgets the last check.
    pick(0);
    // Index 0 is y, which is constantly 1, so the check is verified: the report is there but the
    // trace button goes off again.
    press(run.ui.always_true_button);
    EXPECT_FALSE(run.ui.trace_button->active());
    EXPECT_TRUE(run.ui.report_button->active());
    load(write_model("verdicts.blif", verdicts_model));
    EXPECT_FALSE(run.ui.report_button->active());
}

// A formal job loads as its design does: its assertion and cover fill the menu, the
// always-true button refutes the assertion, and its trace shows it first, failing at the
// last step only.
TEST_F(LastCheck, AJobsAssertionIsRefutedAndItsTraceShown) {
    // The design must be in the folder before the job is loaded, since the job names it as a file
    // beside itself. The register counts from 0 while up is 1, so n < 5 can first fail after five
    // increments.
    write_model("tally.sv", "module tally(input clk, input up, output reg [2:0] n);\n"
                            "    initial n = 0;\n"
                            "    always @(posedge clk) if (up) n <= n + 1;\n"
                            "`ifdef FORMAL\n"
                            "    always @(*) a_below_five: assert (n < 5);\n"
                            "    always @(*) c_three: cover (n == 3);\n"
                            "`endif\n"
                            "endmodule\n");
    load(write_model("tally.sby", "[options]\nmode prove\n[script]\nread -formal tally.sv\n"
                                  "prep -top tally\n[files]\ntally.sv\n"));
    ASSERT_TRUE(run.automaton);
    EXPECT_EQ(chosen_method(run.ui), check_method::automatic);
    const std::vector<std::string> labels = menu_labels();
    // The order of the menu is left open here, and the picks below look up their index by name.
    ASSERT_THAT(labels, testing::UnorderedElementsAre("a_below_five", "c_three"));
    // A missing name gives the number of labels, which is past the last output, so pick fails on
    // it.
    const auto index_of = [&labels](const std::string& name) {
        return static_cast<int>(std::find(labels.begin(), labels.end(), name) - labels.begin());
    };

    run.ui.method_choice->value(2); // ic3, whose answers carry their traces
    press(run.ui.method_choice);
    pick(index_of("a_below_five"));
    press(run.ui.always_true_button);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0].text,
                testing::StartsWith("output a_below_five always true: FALSE PROPERTY! "));
    press(run.ui.trace_button);
    ASSERT_NE(run.trace_view, nullptr);
    ASSERT_TRUE(run.trace_view->readable());
    EXPECT_EQ(run.trace_view->rows().front(), "a_below_five");
    const std::optional<waveform> wave = read_vcd(run.last_trace);
    ASSERT_TRUE(wave);
    const std::string& assertion =
        wave->values[static_cast<std::size_t>(wave->row_of("a_below_five"))];
    // Every step but the last must be 1. The shortest such trace takes n from 0 to 5 and reads
    // 111110; steps with up at 0 may make it longer.
    EXPECT_EQ(assertion, std::string(assertion.size() - 1, '1') + "0");

    pick(index_of("c_three"));
    // A cover asks whether the output can be true at all, so it is run with the exists-true
    // button, not the always-true one.
    press(run.ui.exists_true_button);
    // The messages were not cleared, so the answer for the assertion is still the first.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_THAT(messages[1].text,
                testing::StartsWith("output c_three exists as true: \n\n PROPERTY VERIFIED!"));
}

// Every task of every example job, chosen and run in the window, ends with a status its
// `expect` names; the report holds its lines and the trace button shows the first trace.
// A model of the subset shows none of the job's widgets.
TEST_F(LastCheck, AJobsTasksAreChosenAndRunOnAllTheirProperties) {
    load(write_model("verdicts.blif", verdicts_model));
    EXPECT_FALSE(run.ui.task_choice->visible());
    EXPECT_FALSE(run.ui.job_button->visible());

    // The jobs run on a copy in the test's own folder, away from the sources.
    fs::copy(fs::path(TRELVANE_SOURCE_DIR) / "examples/formal", fs::path(folder) / "formal");
    for (const char* job :
         {"contradiction", "decade", "fifo", "modulo", "password", "ring", "river"}) {
        load(folder + "/formal/" + job + ".sby");
        ASSERT_TRUE(run.job) << job;
        EXPECT_TRUE(run.ui.job_button->visible());
        const std::size_t tasks = run.job->tasks.size();
        // With a single task there is nothing to choose, and the task choice stays hidden.
        EXPECT_EQ(run.ui.task_choice->visible() != 0, tasks > 1) << job;
        for (std::size_t task = 0; task < tasks; ++task) {
            if (tasks > 1) {
                run.ui.task_choice->value(static_cast<int>(task));
                press(run.ui.task_choice);
                // The job is checked again after the press, and the reference to its task is taken
                // only then.
                ASSERT_TRUE(run.job) << job;
                ASSERT_EQ(run.job->chosen, static_cast<int>(task));
            }
            const job_description& chosen = run.job->tasks[task];
            // Each run must tell exactly one message, so those of earlier tasks are dropped.
            messages.clear();
            press(run.ui.job_button);
            ASSERT_EQ(messages.size(), 1u) << job << " " << chosen.task;
            const std::string& told = messages[0].text;
            const std::size_t open = told.find("DONE (");
            ASSERT_NE(open, std::string::npos) << told;
            // The mark is six characters long. In "DONE (PASS)" it starts at 0 and the bracket
            // closes at 10, so four characters from position 6 give PASS.
            std::string status = told.substr(open + 6, told.find(')', open) - open - 6);
            const std::string shown = status;
            // The names in expect are in lower case, while the report keeps the status as shown,
            // so both forms are needed. The unsigned parameter keeps tolower within its defined
            // range.
            std::transform(status.begin(), status.end(), status.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            EXPECT_THAT(chosen.expect, testing::Contains(status)) << job << " " << chosen.task;
            EXPECT_THAT(file_text(run.last_report), testing::HasSubstr("DONE (" + shown + ")\n"));
        }
    }

    load(folder + "/formal/decade.sby");
    run.ui.task_choice->value(3); // bug: bmc refutes the assertion
    press(run.ui.task_choice);
    press(run.ui.job_button);
    // The report's line carries the place of the assertion, its verdict and the length of its
    // trace.
    EXPECT_THAT(file_text(run.last_report),
                testing::HasSubstr("a_max  assertion decade.sv:11  FAIL  trace 11 steps"));
    ASSERT_TRUE(run.ui.trace_button->active());
    press(run.ui.trace_button);
    ASSERT_NE(run.trace_view, nullptr);
    ASSERT_TRUE(run.trace_view->readable()) << run.last_trace;
    EXPECT_EQ(run.trace_view->rows().front(), "a_max");

    // Stop ends the job at once, as it ends a check: what is not answered is UNKNOWN.
    load(write_model("slow.sby", "[options]\nmode bmc\ndepth 100000\n[script]\n"
                                 "read -formal fifo.sv\nprep -top fifo\n[files]\n"
                                 "formal/fifo.sv\n"));
    messages.clear();
    // The widget is handed over directly because press would step the job to its end before
    // returning.
    act_on_widget(run, run.ui.job_button);
    ASSERT_TRUE(job_running(run));
    EXPECT_FALSE(run.ui.load_button->active());
    // One step gets the job under way before it is stopped.
    step_check(run, 20);
    press(run.ui.stop_button);
    EXPECT_FALSE(job_running(run));
    // Stopping is the user's own act, so no message is shown; the report is still completed with a
    // status line.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(run.ui.load_button->active());
    EXPECT_THAT(file_text(run.last_report),
                testing::HasSubstr("a_grows  assertion fifo.sv:33  UNKNOWN  stopped by the user\n"
                                   "DONE (UNKNOWN)\n"));
}

TEST_F(LastCheck, AReportThatIsGoneIsSaidToBe) {
    load(write_model("verdicts.blif", verdicts_model));
    pick(0);
    press(run.ui.always_true_button);
    // The report is removed between the check and the opening of its view, as a user might do on
    // disk.
    fs::remove(run.rst_name);
    press(run.ui.report_button);
    char* shown = run.report_view->text->buffer()->text();
    // The view still opens and carries the failure as its text.
    EXPECT_EQ(std::string(shown), "cannot read the report '" + run.rst_name + "'\n");
    free(shown);
}

} // namespace
