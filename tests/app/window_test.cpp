// The main window's widgets as built, and the operations that switch it between looks.
#include "app/window.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <functional>
#include <string>
#include <utility>

namespace {

// One expected widget. It is fetched by a function that takes the interface, because the table is
// built before any window exists and each test makes its own.
struct widget_row {
    const char* member;
    std::function<Fl_Widget*(const wintrelvane_interface&)> widget;
    int x, y, w, h;
    // Null means the widget must have no label pointer at all; an empty string would not match.
    const char* label;
    Fl_Font label_font;
    int label_size;
};

// The order is the order of the window's children: row i is compared with child i, so a widget
// added in the middle needs its row at the same place. In label_font, 0 is FLTK's Helvetica and 1
// its bold form. The caption is fetched as child(4), its own position, so for that row the
// identity check always holds and only the place, size and label are really tested.
const widget_row rows[] = {
    {"load_button", [](auto& ui) { return ui.load_button; }, 20, 80, 100, 35, "load", 0, 14},
    {"version_output", [](auto& ui) { return ui.version_output; }, 270, 26, 170, 30,
     "trelvane version", 0, 14},
    {"file_output", [](auto& ui) { return ui.file_output; }, 140, 80, 530, 35, nullptr, 0, 14},
    {"always_true_button", [](auto& ui) { return ui.always_true_button; }, 145, 185, 235, 45,
     "Always TRUE", 1, 14},
    {"caption", [](auto& ui) { return ui.window->child(4); }, 20, 218, 110, 32, "properties:", 0,
     18},
    {"always_false_button", [](auto& ui) { return ui.always_false_button; }, 415, 185, 255, 45,
     "Always FALSE", 1, 14},
    {"exists_true_button", [](auto& ui) { return ui.exists_true_button; }, 145, 305, 235, 45,
     "Exists with TRUE", 1, 14},
    {"exists_false_button", [](auto& ui) { return ui.exists_false_button; }, 415, 305, 255, 45,
     "Exists with FALSE", 1, 14},
    {"exit_button", [](auto& ui) { return ui.exit_button; }, 430, 440, 100, 35, "exit", 0, 14},
    {"output_choice", [](auto& ui) { return ui.output_choice; }, 140, 130, 530, 30,
     "check:      ", 0, 18},
    {"computing_box", [](auto& ui) { return ui.computing_box; }, 145, 438, 200, 37,
     "computing process ...", 1, 16},
    {"exh_exists_true_button", [](auto& ui) { return ui.exh_exists_true_button; }, 145, 365, 235,
     45, "Exhaustive Exists with TRUE", 1, 14},
    {"exh_exists_false_button", [](auto& ui) { return ui.exh_exists_false_button; }, 415, 365, 255,
     45, "Exhaustive Exists with FALSE", 1, 14},
    {"backtrack_button", [](auto& ui) { return ui.backtrack_button; }, 415, 244, 255, 45,
     "Always FALSE by Backtrack", 1, 14},
    // The widgets added after the original ones.
    {"method_choice", [](auto& ui) { return ui.method_choice; }, 515, 26, 85, 30, "method:", 0, 14},
    {"depth_input", [](auto& ui) { return ui.depth_input; }, 645, 26, 35, 30, "depth:", 0, 14},
    {"progress_box", [](auto& ui) { return ui.progress_box; }, 145, 413, 385, 22, nullptr, 0, 13},
    {"stop_button", [](auto& ui) { return ui.stop_button; }, 355, 440, 70, 35, "Stop", 0, 14},
    {"report_button", [](auto& ui) { return ui.report_button; }, 20, 440, 115, 35, "Show report", 0,
     14},
    {"trace_button", [](auto& ui) { return ui.trace_button; }, 540, 440, 130, 35, "Show trace", 0,
     14},
    {"reset_choice", [](auto& ui) { return ui.reset_choice; }, 20, 330, 115, 30, "reset:", 0, 14},
    // Shown for a formal job only.
    {"task_choice", [](auto& ui) { return ui.task_choice; }, 20, 395, 115, 30, "task:", 0, 14},
    {"job_button", [](auto& ui) { return ui.job_button; }, 20, 265, 115, 35, "Run job", 0, 14},
};

TEST(Window, WidgetsAreCreatedInOrderWithTheirPlaceSizeAndLabel) {
    wintrelvane_interface ui;
    // This must stop the test on a mismatch, since the loop below indexes rows by child number and
    // would read past the table if the window had more children.
    ASSERT_EQ(ui.window->children(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < ui.window->children(); ++i) {
        const widget_row& row = rows[i];
        // Adds the member name to a failure in this round, which would otherwise show only
        // numbers.
        SCOPED_TRACE(row.member);
        Fl_Widget* widget = row.widget(ui);
        EXPECT_EQ(ui.window->child(i), widget);
        EXPECT_EQ(widget->x(), row.x);
        EXPECT_EQ(widget->y(), row.y);
        EXPECT_EQ(widget->w(), row.w);
        EXPECT_EQ(widget->h(), row.h);
        if (row.label == nullptr) {
            EXPECT_EQ(widget->label(), nullptr);
        } else {
            EXPECT_STREQ(widget->label(), row.label);
        }
        EXPECT_EQ(widget->labelfont(), row.label_font);
        EXPECT_EQ(widget->labelsize(), row.label_size);
    }
}

TEST(Window, WindowAndWidgetSettings) {
    wintrelvane_interface ui;
    EXPECT_EQ(ui.window->w(), 695);
    EXPECT_EQ(ui.window->h(), 490);
    EXPECT_STREQ(ui.window->label(), "trelvane");
    EXPECT_EQ(ui.window->labelfont(), FL_HELVETICA_BOLD);
    EXPECT_EQ(ui.window->labelsize(), 16);
    // The window carries the address of its interface, so code that is handed only the window can
    // get back to the widgets.
    EXPECT_EQ(ui.window->user_data(), &ui);
    // Building the interface does not open the window.
    EXPECT_FALSE(ui.window->shown());

    EXPECT_EQ(ui.version_output->box(), FL_FLAT_BOX);
    EXPECT_EQ(ui.version_output->color(), 49u);
    EXPECT_EQ(ui.file_output->color(), 49u);
    EXPECT_EQ(ui.output_choice->down_box(), FL_BORDER_BOX);
    EXPECT_EQ(ui.computing_box->box(), FL_FLAT_BOX);
    EXPECT_EQ(ui.computing_box->color(), 45u);
    EXPECT_EQ(ui.computing_box->labelcolor(), FL_RED);
    EXPECT_EQ(ui.computing_box->align(), FL_ALIGN_INSIDE);
    // Child 4 is the "properties:" caption, reached by position as in the table above.
    EXPECT_EQ(ui.window->child(4)->box(), FL_NO_BOX);
}

// FLTK puts a new widget into the group that is currently open. A null parent shows that the
// constructor closed the window's group again; left open, it would take in this box.
TEST(Window, LaterWidgetsAreNotAddedToTheWindow) {
    wintrelvane_interface ui;
    Fl_Box later(0, 0, 10, 10);
    EXPECT_EQ(later.parent(), nullptr);
    // For a widget that is not a child, find() returns the number of children, one past the last
    // valid index.
    EXPECT_EQ(ui.window->find(&later), ui.window->children());
}

TEST(Window, WidgetsKeepTheDefaultCallbackSoTheyReachTheQueue) {
    wintrelvane_interface ui;
    // The queue is shared by the whole process, so entries left by earlier tests are drained
    // before the order is checked.
    while (Fl::readqueue() != nullptr) {
    }
    // FLTK's default callback puts the widget in the queue read by Fl::readqueue(). Two different
    // widgets are fired so that the reads below also prove first in, first out; the final null
    // shows that nothing else was queued.
    ui.always_true_button->do_callback();
    ui.output_choice->do_callback();
    EXPECT_EQ(Fl::readqueue(), ui.always_true_button);
    EXPECT_EQ(Fl::readqueue(), ui.output_choice);
    EXPECT_EQ(Fl::readqueue(), nullptr);
}

// Starts each test from a used window: one output listed, picked, marked as changed and visible,
// and a file name filled in. Without this, the checks after clear() could pass on a fresh window
// where there was nothing to undo.
class Looks : public testing::Test {
protected:
    void SetUp() override {
        ui.output_choice->add("a", 0, nullptr);
        ui.output_choice->value(0);
        ui.output_choice->set_changed();
        ui.output_choice->show();
        ui.file_output->value("/models/a.blif");
    }

    wintrelvane_interface ui;
};

TEST_F(Looks, ClearGoesBackToTheNoModelLook) {
    // The check buttons are shown first so that finding them hidden afterwards is the work of
    // clear().
    show_check_buttons(ui);
    EXPECT_EQ(clear(ui), nullptr);
    EXPECT_FALSE(ui.output_choice->visible());
    // FLTK counts the closing entry of a menu too, so size() is 2 with the single item "a", and 0
    // means that the item array itself is gone.
    EXPECT_EQ(ui.output_choice->size(), 0);
    EXPECT_EQ(ui.output_choice->mvalue(), nullptr);
    EXPECT_FALSE(ui.output_choice->changed());
    for (Fl_Button* button : ui.check_buttons()) {
        EXPECT_FALSE(button->visible()) << button->label();
    }
    EXPECT_STREQ(ui.file_output->value(), "");
    EXPECT_TRUE(ui.load_button->visible());
    EXPECT_TRUE(ui.exit_button->visible());
    EXPECT_TRUE(ui.version_output->visible());
}

// The buttons are hidden by clear() first, so their visibility must come from
// show_check_buttons(). They are listed by hand rather than taken from check_buttons(), so a
// button dropped from that list would still be noticed.
TEST_F(Looks, PickingAnOutputShowsTheSevenCheckButtons) {
    clear(ui);
    show_check_buttons(ui);
    const Fl_Button* expected[] = {ui.always_true_button,     ui.always_false_button,
                                   ui.exists_true_button,     ui.exists_false_button,
                                   ui.exh_exists_true_button, ui.exh_exists_false_button,
                                   ui.backtrack_button};
    for (const Fl_Button* button : expected) {
        EXPECT_TRUE(button->visible()) << button->label();
    }
}

// One item of the method menu and what the window must offer once it is picked.
struct method_case {
    int item;
    const char* label;
    check_method method;
    // Whether the two exhaustive buttons are active; they are switched together.
    bool exhaustive_offered;
    // Whether the depth field can be edited.
    bool depth_offered;
};

class MethodChoice : public testing::TestWithParam<method_case> {};

TEST_P(MethodChoice, OffersWhatTheMethodAnswers) {
    wintrelvane_interface ui;
    ui.method_choice->value(GetParam().item);
    // FLTK ignores an index outside the menu and keeps the old item. Reading the value back stops
    // the test there, before the checks below judge the wrong method.
    ASSERT_EQ(ui.method_choice->value(), GetParam().item);
    // Setting the value from code runs no callback, so the look has to be updated by hand.
    show_method_choice(ui);
    EXPECT_STREQ(ui.method_choice->text(), GetParam().label);
    EXPECT_EQ(chosen_method(ui), GetParam().method);
    EXPECT_EQ(ui.exh_exists_true_button->active() != 0, GetParam().exhaustive_offered);
    EXPECT_EQ(ui.exh_exists_false_button->active() != 0, GetParam().exhaustive_offered);
    EXPECT_EQ(ui.depth_input->active() != 0, GetParam().depth_offered);
    // These five stay active whichever method is picked.
    for (Fl_Button* button : {ui.always_true_button, ui.always_false_button, ui.exists_true_button,
                              ui.exists_false_button, ui.backtrack_button}) {
        EXPECT_TRUE(button->active()) << button->label();
    }
}

// The items are numbered by their place in the menu. Only explore offers the exhaustive pair and
// only bmc uses the depth; auto and ic3 offer neither.
INSTANTIATE_TEST_SUITE_P(
    Items, MethodChoice,
    testing::Values(method_case{0, "explore", check_method::explore, true, false},
                    method_case{1, "auto", check_method::automatic, false, false},
                    method_case{2, "ic3", check_method::ic3, false, false},
                    method_case{3, "bmc", check_method::bmc, false, true}));

TEST(Window, ExploreAndDepthFiftyAreTheDefaults) {
    wintrelvane_interface ui;
    EXPECT_EQ(chosen_method(ui), check_method::explore);
    EXPECT_EQ(chosen_depth(ui), 50);
}

// Text that gives no usable depth falls back to 50 instead of being cut to the nearest limit: "-3"
// gives 50, not 1. There is an upper limit too: 200 is taken as it is, while 999999999, which
// still fits a 32-bit int, gives 50.
TEST(Window, TheDepthIsAPositiveNumberOrFifty) {
    wintrelvane_interface ui;
    const std::pair<const char*, int> cases[] = {{"7", 7},   {"200", 200}, {"0", 50},
                                                 {"-3", 50}, {"", 50},     {"999999999", 50}};
    for (const auto& [text, depth] : cases) {
        ui.depth_input->value(text);
        EXPECT_EQ(chosen_depth(ui), depth) << text;
    }
}

TEST(Window, WhileACheckRunsOnlyStopAnswers) {
    wintrelvane_interface ui;
    show_check_running(ui, true);
    EXPECT_TRUE(ui.stop_button->visible());
    EXPECT_TRUE(ui.progress_box->visible());
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile.
    for (Fl_Widget* widget :
         {static_cast<Fl_Widget*>(ui.load_button), static_cast<Fl_Widget*>(ui.exit_button),
          static_cast<Fl_Widget*>(ui.output_choice), static_cast<Fl_Widget*>(ui.method_choice),
          static_cast<Fl_Widget*>(ui.report_button), static_cast<Fl_Widget*>(ui.trace_button)}) {
        EXPECT_FALSE(widget->active());
    }
    for (Fl_Button* button : ui.check_buttons()) {
        EXPECT_FALSE(button->active()) << button->label();
    }
    // Stop must stay active, or a running check could not be ended from the window.
    EXPECT_TRUE(ui.stop_button->active());

    show_check_running(ui, false);
    EXPECT_FALSE(ui.stop_button->visible());
    EXPECT_FALSE(ui.progress_box->visible());
    // The report and trace buttons are left out of this second list, so the test says nothing
    // about their state once a check is over.
    for (Fl_Widget* widget :
         {static_cast<Fl_Widget*>(ui.load_button), static_cast<Fl_Widget*>(ui.exit_button),
          static_cast<Fl_Widget*>(ui.output_choice), static_cast<Fl_Widget*>(ui.method_choice)}) {
        EXPECT_TRUE(widget->active());
    }
    // The method is still the default, explore, which offers the exhaustive pair, so these two are
    // expected back with the others.
    for (Fl_Button* button : ui.check_buttons()) {
        EXPECT_TRUE(button->active()) << button->label();
    }
}

// A shortcut is the modifier and the key code added together, so the values compare as plain
// integers.
TEST(Window, ButtonsHaveTheirShortcuts) {
    wintrelvane_interface ui;
    const std::pair<Fl_Button*, int> cases[] = {{ui.load_button, FL_CTRL + 'o'},
                                                {ui.exit_button, FL_CTRL + 'q'},
                                                {ui.stop_button, FL_CTRL + '.'},
                                                {ui.report_button, FL_CTRL + 'r'},
                                                {ui.trace_button, FL_CTRL + 't'}};
    for (const auto& [button, shortcut] : cases) {
        EXPECT_EQ(button->shortcut(), shortcut) << button->label();
    }
}

TEST(Window, CanBeResizedButNotBelowItsSize) {
    wintrelvane_interface ui;
    // A window that is its own resizable makes FLTK scale its children in proportion.
    EXPECT_EQ(ui.window->resizable(), ui.window);
    ui.window->size(1000, 700);
    EXPECT_EQ(ui.window->w(), 1000);
    // 235 is the width as built. Going from 695 to 1000 scales it to about 338; the test asks only
    // for growth, so rounding does not matter.
    EXPECT_GT(ui.always_true_button->w(), 235);
}

} // namespace
