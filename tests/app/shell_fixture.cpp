// The shell test fixture: its doubles, its model folder and its look checks.
#include "shell_fixture.h"

#include <FL/Fl.H>

#include <filesystem>
#include <fstream>

// The fixture drives the shell without a user: it starts the window, hands widgets to
// act_on_widget and steps checks and jobs until they end. SetUp must install the chooser and the
// message function before the window starts, so that neither dialog can block a test. Tests then
// read the shell's state and the recorded messages.
void ShellTest::SetUp() {
    while (Fl::readqueue() != nullptr) {
    }
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    folder =
        (std::filesystem::current_path() / "shell_models" / info->test_suite_name() / info->name())
            .string();
    // Files of an earlier run would otherwise be found again by tests that look at the folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    run.choose_file = [this](const char* title, const char* directory, const char* pattern,
                             const char* file_name) -> const char* {
        chooser_calls.push_back({title, directory, pattern, file_name});
        // The pointer belongs to chooser_answer and holds until the next load changes it; null
        // stands for a cancelled dialog.
        return chooser_answer ? chooser_answer->c_str() : nullptr;
    };
    previous_message_function = set_message_function([this](const std::string& text) {
        messages.push_back({text, run.ui.file_output->value(), run.ui.output_choice->visible() != 0,
                            run.ui.computing_box->visible() != 0});
    });
    char program[] = "trelvane";
    char* argv[] = {program, nullptr};
    start_window(run, 1, argv);
}

void ShellTest::TearDown() {
    // The installed function captures this fixture, so it must not outlive it.
    set_message_function(previous_message_function);
}

std::string ShellTest::write_model(const std::string& file_name, const std::string& text) {
    const std::string path = folder + "/" + file_name;
    std::ofstream(path) << text;
    return path;
}

void ShellTest::load(const std::optional<std::string>& path) {
    chooser_answer = path;
    EXPECT_TRUE(press(run.ui.load_button));
}

void ShellTest::pick(int index) {
    ASSERT_TRUE(run.ui.output_choice->visible());
    // FLTK returns 0 when the item is out of range or already chosen, so picking the same output
    // twice running fails here.
    ASSERT_TRUE(run.ui.output_choice->value(index));
    EXPECT_TRUE(press(run.ui.output_choice));
}

bool ShellTest::press(Fl_Widget* widget) {
    const bool going_on = act_on_widget(run, widget);
    // A check or job advances only through step_check, so without this loop press would return
    // before there is an answer.
    while (run.check || job_running(run)) {
        step_check(run, 20);
    }
    return going_on;
}

void ShellTest::expect_no_model_look() {
    EXPECT_EQ(run.automaton, nullptr);
    EXPECT_FALSE(run.ui.output_choice->visible());
    // Size 0 means a cleared menu; one filled with no names still has its closing item.
    EXPECT_EQ(run.ui.output_choice->size(), 0);
    EXPECT_STREQ(run.ui.file_output->value(), "");
    for (Fl_Button* button : run.ui.check_buttons()) {
        EXPECT_FALSE(button->visible()) << button->label();
    }
    EXPECT_TRUE(run.ui.load_button->visible());
    EXPECT_TRUE(run.ui.exit_button->visible());
    EXPECT_FALSE(run.ui.computing_box->visible());
}

std::vector<std::string> ShellTest::menu_labels() {
    std::vector<std::string> labels;
    for (int i = 0; i + 1 < run.ui.output_choice->size(); ++i) {
        labels.push_back(run.ui.output_choice->menu()[i].label());
    }
    return labels;
}

std::vector<std::string> ShellTest::texts_shown() {
    std::vector<std::string> texts;
    for (const shown_message& message : messages) {
        texts.push_back(message.text);
    }
    return texts;
}
