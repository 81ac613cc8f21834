// The start of the window and the event loop that reads FLTK's object queue.
#include <gtest/gtest.h>

#include <FL/Fl.H>

#include "models.h"
#include "shell_fixture.h"

namespace {

using LoopTest = ShellTest;

// Runs the event loop one iteration at a time and checks what each takes from FLTK's queue. The
// return value tells whether the program goes on: false after the exit button or a closed window,
// true otherwise, even with an empty queue.
TEST_F(LoopTest, StartsShownInTheNoModelLook) {
    EXPECT_TRUE(run.ui.window->shown());
    EXPECT_STREQ(run.ui.version_output->value(), "0.3.0");
    expect_no_model_look();
}

TEST_F(LoopTest, AnIterationWithoutWidgetChangesNothing) {
    EXPECT_TRUE(loop_iteration(run));
    EXPECT_TRUE(chooser_calls.empty());
    EXPECT_TRUE(messages.empty());
    expect_no_model_look();
}

TEST_F(LoopTest, TakesOneWidgetFromTheQueuePerIteration) {
    const std::string path = write_model("verdicts.blif", verdicts_model);
    // Set before the callbacks, because the chooser opens inside the first iteration.
    chooser_answer = path;
    run.ui.load_button->do_callback();
    run.ui.output_choice->do_callback();
    EXPECT_TRUE(loop_iteration(run));
    EXPECT_EQ(chooser_calls.size(), 1u);
    EXPECT_STREQ(run.ui.file_output->value(), path.c_str());
    // The queued output choice has not been handled yet. The second iteration shows the buttons,
    // although no item was picked in the menu.
    EXPECT_FALSE(run.ui.always_true_button->visible());
    EXPECT_TRUE(loop_iteration(run));
    EXPECT_TRUE(run.ui.always_true_button->visible());
}

TEST_F(LoopTest, TheExitButtonEndsTheRunWhateverIsLoaded) {
    load(write_model("verdicts.blif", verdicts_model));
    pick(0);
    run.ui.exit_button->do_callback();
    EXPECT_FALSE(loop_iteration(run));
}

TEST_F(LoopTest, ClosingTheWindowEndsTheRun) {
    run.ui.window->do_callback();
    // The window's own callback hides it; the next iteration then ends the run.
    EXPECT_FALSE(run.ui.window->shown());
    EXPECT_FALSE(loop_iteration(run));
}

TEST_F(LoopTest, OtherWidgetsLeaveTheRunGoing) {
    EXPECT_TRUE(press(run.ui.file_output));
    EXPECT_TRUE(press(run.ui.version_output));
    EXPECT_TRUE(press(run.ui.computing_box));
    expect_no_model_look();
}

} // namespace
