// A started window whose two dialogs are test doubles: the file chooser answers what the
// test chose, and the message function records each message with the look of the window
// at the moment it was shown.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "base/message.h"

struct shown_message {
    std::string text;
    std::string file_field;
    bool choice_visible;
    bool computing_box_visible;
};

class ShellTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a model into this test's own folder and returns its path.
    std::string write_model(const std::string& file_name, const std::string& text);
    // Presses the load button; the chooser answers the path, or cancels without one.
    void load(const std::optional<std::string>& path);
    // Picks the output of the index in the output choice.
    void pick(int index);
    // Hands the widget to the loop as if it came out of FLTK's queue, and lets a check or a
    // job it started run to its end; false ends the run.
    bool press(Fl_Widget* widget);

    void expect_no_model_look();
    std::vector<std::string> menu_labels();
    std::vector<std::string> texts_shown();

    shell run;
    std::string folder;
    std::optional<std::string> chooser_answer;
    std::vector<std::array<std::string, 4>> chooser_calls;
    std::vector<shown_message> messages;
    message_function previous_message_function;
};
