// The program's fatal exits seen by an end hook that unwinds instead of ending the process
// (as the fuzzer does): each gives its status and message, and everything the load or the
// check held at that moment is released on the way out (the sanitizer build checks).
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <list>
#include <sstream>
#include <string>

#include "base/message.h"
#include "base/process.h"
#include "blif/lexer.h"
#include "blif/load.h"
#include "check/checks.h"

namespace {

// Thrown by the end hook in place of ending the process. It carries the status up to the catch in
// the test body, which is the one place that reads it.
struct process_ended {
    int status;
};

using check_function = int (*)(std::string, b_automaton*, std::list<std::string>, int, check_run*);

// One model and the point where it must end the process, with what the streams and the message box
// must hold then.
struct fatal_case {
    const char* name;
    std::string model;
    check_function check;    // null: the load itself ends the process
    std::string last_line;   // of the standard error stream
    std::string message_box; // shown before the end, or empty
};

void PrintTo(const fatal_case& test, std::ostream* out) {
    *out << test.name;
}

// Builds a model whose latches each take a free input. With count 10 the latches can all change
// independently, so every state has 2^10 = 1024 next states, though y shows q0 alone.
std::string latched_inputs(int count) {
    std::string text = ".model wide\n.inputs";
    for (int i = 0; i < count; ++i)
        text += " i" + std::to_string(i);
    text += "\n.outputs y\n";
    for (int i = 0; i < count; ++i)
        text += ".latch i" + std::to_string(i) + " q" + std::to_string(i) + " 0\n";
    return text + ".names q0 y\n1 1\n.end\n";
}

// The first two models end the process while loading and have no check; the other two must load
// and then end inside the check.
const fatal_case fatal_cases[] = {
    {"inputs_that_are_outputs", ".model m\n.inputs a\n.outputs a\n.end\n", nullptr,
     "preparsing of blif file failed ! aborting ...", ""},
    {"row_longer_than_its_names", ".model m\n.inputs a\n.outputs y\n.names a y\n1 1 1\n.end\n",
     nullptr, "error in blif definition about y variable", ""},
    {"more_successor_cases_than_room", latched_inputs(10), check_always_true_property,
     "Too many next states! aborting ...", ""},
    {"exhaustive_step_on_an_unknown_input",
     ".model m\n.inputs a b\n.outputs y\n.latch b q 0\n.names a y\n1 1\n.end\n",
     check_exh_exists_true_property, "sensibilite terminee ...",
     "ERROR IN EVALUATION: \n\n because the variable q (next)  depends on !q.a\n\n and I don't "
     "know how to evaluate it!\n"},
};

class fatal_exit_unwinding : public testing::TestWithParam<fatal_case> {
protected:
    void SetUp() override {
        // The scanner's mode is a global that outlives a load, so each case sets it before reading
        // its model.
        lex_blif_newline_mode = 0;
        // Throwing unwinds the frames of the load or check, so the destructors of what they hold
        // run; a hook that returned would not leave them.
        previous_hook = set_process_end_hook([](int status) { throw process_ended{status}; });
        previous_messages =
            set_message_function([this](const std::string& text) { message_boxes += text; });
        previous_stream = std::cerr.rdbuf(diagnostics.rdbuf());
    }
    void TearDown() override {
        // The stream goes back first: cerr outlives this fixture, and would otherwise keep writing
        // into the buffer of a destroyed diagnostics.
        std::cerr.rdbuf(previous_stream);
        set_message_function(previous_messages);
        set_process_end_hook(previous_hook);
    }

    std::string last_line() const {
        std::string text = diagnostics.str();
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        // When there is no newline left, rfind gives npos and npos + 1 wraps to 0, so the whole
        // text is returned. "a\nb\n" gives "b".
        return text.substr(text.rfind('\n') + 1);
    }

    std::ostringstream diagnostics;
    std::string message_boxes;

private:
    process_end_hook previous_hook;
    message_function previous_messages;
    std::streambuf* previous_stream = nullptr;
};

TEST_P(fatal_exit_unwinding, ends_with_status_1_and_its_message) {
    const fatal_case& test = GetParam();
    // The file takes the case's name, so cases run side by side do not overwrite each other's
    // model.
    const std::string path = std::string(test.name) + ".blif";
    std::ofstream(path, std::ios::binary) << test.model;
    try {
        // The model lives inside the try block, so an end thrown by the check also releases the
        // loaded automaton before the catch runs.
        const blif_load_result model = load_blif_model(path);
        // Getting here with a null check means that the load returned, which is itself the
        // failure.
        ASSERT_NE(test.check, nullptr) << "the load did not end the process";
        ASSERT_TRUE(model.loaded) << model.message;
        const std::list<std::string> outputs(model.output_names.begin(), model.output_names.end());
        test.check(model.rst_name, model.automaton.get(), outputs, 0, nullptr);
        ADD_FAILURE() << "the check did not end the process";
    } catch (const process_ended& end) {
        EXPECT_EQ(end.status, 1);
        EXPECT_EQ(last_line(), test.last_line);
        EXPECT_EQ(message_boxes, test.message_box);
    }
}

INSTANTIATE_TEST_SUITE_P(fatal_exits, fatal_exit_unwinding, testing::ValuesIn(fatal_cases),
                         [](const testing::TestParamInfo<fatal_case>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return info.param.name;
                         });

} // namespace
