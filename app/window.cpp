// Builds the main window's widgets, one line per widget in creation order, and the
// operations that switch the window between its looks.
#include "app/window.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Hands the button back, so that creating it and setting its font fit in one expression of the
// constructor.
Fl_Button* bold(Fl_Button* button) {
    button->labelfont(FL_HELVETICA_BOLD);
    return button;
}

// The caption beside the check buttons; it is never touched again.
void add_caption() {
    // The pointer can be dropped here: a widget created while the window is the current group
    // becomes its child, and the window deletes it.
    auto* caption = new Fl_Box(20, 218, 110, 32, "properties:");
    caption->labelsize(18);
}

// The methods in the order of the method choice's items: the default first.
const check_method methods[] = {check_method::explore, check_method::automatic, check_method::ic3,
                                check_method::bmc, check_method::kind};
// What chosen_depth falls back to. The constructor writes the same number as text into the depth
// field, so the two must change together.
constexpr int default_depth = 50;
} // namespace

// The window becomes FLTK's current group as it is constructed, so every widget created before
// window->end() becomes its child without being added by hand. The creation order is also the
// order in which FLTK draws the widgets and moves the keyboard focus through them.
wintrelvane_interface::wintrelvane_interface() {
    window = new Fl_Double_Window(695, 490, "trelvane");
    window->labelfont(FL_HELVETICA_BOLD);
    window->labelsize(16);
    // Lets code that holds only the window find its way back to this record.
    window->user_data(this);
    load_button = new Fl_Button(20, 80, 100, 35, "load");
    version_output = new Fl_Output(270, 26, 170, 30, "trelvane version");
    version_output->box(FL_FLAT_BOX);
    version_output->color(FL_BACKGROUND_COLOR);
    file_output = new Fl_Output(140, 80, 530, 35);
    file_output->color(FL_BACKGROUND_COLOR);
    always_true_button = bold(new Fl_Button(145, 185, 235, 45, "Always TRUE"));
    add_caption();
    always_false_button = bold(new Fl_Button(415, 185, 255, 45, "Always FALSE"));
    exists_true_button = bold(new Fl_Button(145, 305, 235, 45, "Exists with TRUE"));
    exists_false_button = bold(new Fl_Button(415, 305, 255, 45, "Exists with FALSE"));
    exit_button = new Fl_Button(430, 440, 100, 35, "exit");
    output_choice = new Fl_Choice(140, 130, 530, 30, "check:      ");
    output_choice->down_box(FL_BORDER_BOX);
    output_choice->labelsize(18);
    computing_box = new Fl_Box(145, 438, 200, 37, "computing process ...");
    computing_box->box(FL_FLAT_BOX);
    computing_box->color(FL_DARK2);
    computing_box->labelfont(FL_HELVETICA_BOLD);
    computing_box->labelsize(16);
    computing_box->labelcolor(FL_RED);
    computing_box->align(FL_ALIGN_INSIDE);
    exh_exists_true_button = bold(new Fl_Button(145, 365, 235, 45, "Exhaustive Exists with TRUE"));
    exh_exists_false_button =
        bold(new Fl_Button(415, 365, 255, 45, "Exhaustive Exists with FALSE"));
    backtrack_button = bold(new Fl_Button(415, 244, 255, 45, "Always FALSE by Backtrack"));
    method_choice = new Fl_Choice(515, 26, 85, 30, "method:");
    // FLTK splits this string at each bar, giving items 0 to 4. They must stay in the order of the
    // methods array, because chosen_method uses the item number as an index into it: item 3, bmc,
    // is methods[3].
    method_choice->add("explore|auto|ic3|bmc|kind");
    method_choice->value(0);
    method_choice->tooltip(
        "explore: every reachable state, one at a time\n"
        "auto: IC3 beside exploration, which gives way to k-induction when it stalls\n"
        "ic3: proof by inductive invariant\n"
        "bmc: search for a trace of at most depth steps (bounded)\n"
        "kind: k-induction, a shortest trace or a checked proof");
    depth_input = new Fl_Int_Input(645, 26, 35, 30, "depth:");
    depth_input->value("50");
    progress_box = new Fl_Box(145, 413, 385, 22);
    progress_box->box(FL_FLAT_BOX);
    progress_box->labelsize(13);
    progress_box->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    stop_button = new Fl_Button(355, 440, 70, 35, "Stop");
    stop_button->shortcut(FL_CTRL + '.');
    stop_button->tooltip("Stop the check (Ctrl+.)");
    report_button = new Fl_Button(20, 440, 115, 35, "Show report");
    report_button->shortcut(FL_CTRL + 'r');
    report_button->tooltip("Show the report of the last check (Ctrl+R)");
    trace_button = new Fl_Button(540, 440, 130, 35, "Show trace");
    trace_button->shortcut(FL_CTRL + 't');
    trace_button->tooltip("Show the trace of the last check as waveforms (Ctrl+T)");
    reset_choice = new Fl_Choice(20, 330, 115, 30, "reset:");
    reset_choice->align(FL_ALIGN_TOP_LEFT);
    reset_choice->add("none");
    reset_choice->value(0);
    reset_choice->tooltip("the input held active for one step before the checks start\n"
                          "(! before an input active at 0); none: the design's own start");
    task_choice = new Fl_Choice(20, 395, 115, 30, "task:");
    task_choice->align(FL_ALIGN_TOP_LEFT);
    task_choice->tooltip("the task of the job whose design is loaded");
    task_choice->hide();
    job_button = new Fl_Button(20, 265, 115, 35, "Run job");
    job_button->tooltip("run the task's mode (bmc, prove or cover) on all its properties");
    job_button->hide();
    load_button->shortcut(FL_CTRL + 'o');
    exit_button->shortcut(FL_CTRL + 'q');
    // Closes the group opened by the window's constructor; without it, widgets created later
    // elsewhere would also land in this window.
    window->end();
    // With the window as its own resizable, all children scale in proportion when it grows. The
    // size range then keeps the initial size as the minimum.
    window->resizable(window);
    window->size_range(695, 490);
}

wintrelvane_interface::~wintrelvane_interface() {
    // Deleting the window deletes its children too, so none of the other pointers may be deleted
    // separately or used afterwards.
    delete window;
}

// clear, show_check_buttons and show_check_running all walk this array, so a check button left out
// of it would be neither hidden, shown nor greyed out with the others.
std::array<Fl_Button*, 7> wintrelvane_interface::check_buttons() const {
    return {always_true_button,  always_false_button,    backtrack_button,       exists_true_button,
            exists_false_button, exh_exists_true_button, exh_exists_false_button};
}

// The chosen method, the depth and the report and trace buttons are left as they stand. The null
// result lets the caller reset its automaton pointer in the same statement.
b_automaton* clear(wintrelvane_interface& ui) {
    ui.output_choice->hide();
    ui.output_choice->clear();
    // Drops a pending changed mark, so that a pick made for the former model is not taken for a
    // new one.
    ui.output_choice->clear_changed();
    ui.output_choice->clear_visible();
    for (Fl_Button* button : ui.check_buttons()) {
        button->hide();
    }
    ui.file_output->value("");
    // Emptying the menu removes the "none" item as well, so it is added again and selected as item
    // 0.
    ui.reset_choice->clear();
    ui.reset_choice->add("none");
    ui.reset_choice->value(0);
    ui.task_choice->hide();
    ui.task_choice->clear();
    ui.job_button->hide();
    return nullptr;
}

void show_check_buttons(wintrelvane_interface& ui) {
    for (Fl_Button* button : ui.check_buttons()) {
        button->show();
    }
}

// FLTK gives -1 when no item is selected; this and any number past the array count as explore.
check_method chosen_method(const wintrelvane_interface& ui) {
    const int item = ui.method_choice->value();
    return item >= 0 && item < static_cast<int>(std::size(methods)) ? methods[item]
                                                                    : check_method::explore;
}

// strtol reads the leading number and gives 0 for an empty field. The range is tested while the
// value is still a long, so the cast to int cannot lose digits: 100000 is kept, while 0, -3 and
// 100001 all give 50.
int chosen_depth(const wintrelvane_interface& ui) {
    const long depth = std::strtol(ui.depth_input->value(), nullptr, 10);
    return depth > 0 && depth <= 100000 ? static_cast<int>(depth) : default_depth;
}

// The position in the methods array is the item number, so bmc selects item 3. Setting a choice
// from code does not fire its callback, hence the explicit call to show_method_choice.
void choose_method(wintrelvane_interface& ui, check_method method) {
    const auto item = std::find(std::begin(methods), std::end(methods), method);
    ui.method_choice->value(static_cast<int>(item - std::begin(methods)));
    show_method_choice(ui);
}

// Sets both states each time rather than only greying out, so it can be called after any change of
// method, whatever the widgets looked like before.
void show_method_choice(wintrelvane_interface& ui) {
    const check_method method = chosen_method(ui);
    for (Fl_Widget* button : {ui.exh_exists_true_button, ui.exh_exists_false_button}) {
        if (method == check_method::explore) {
            button->activate();
        } else {
            button->deactivate();
        }
    }
    if (method == check_method::bmc) {
        ui.depth_input->activate();
    } else {
        ui.depth_input->deactivate();
    }
}

void show_check_running(wintrelvane_interface& ui, bool running) {
    // The casts give the braced list a single element type, which the loop needs to deduce it from
    // buttons, choices and an input field.
    for (Fl_Widget* widget :
         {static_cast<Fl_Widget*>(ui.load_button), static_cast<Fl_Widget*>(ui.exit_button),
          static_cast<Fl_Widget*>(ui.output_choice), static_cast<Fl_Widget*>(ui.method_choice),
          static_cast<Fl_Widget*>(ui.depth_input), static_cast<Fl_Widget*>(ui.reset_choice),
          static_cast<Fl_Widget*>(ui.task_choice), static_cast<Fl_Widget*>(ui.job_button)}) {
        if (running) {
            widget->deactivate();
        } else {
            widget->activate();
        }
    }
    for (Fl_Button* button : ui.check_buttons()) {
        if (running) {
            button->deactivate();
        } else {
            button->activate();
        }
    }
    // The report and trace buttons are only ever greyed out here; the other branch does not wake
    // them.
    if (running) {
        ui.report_button->deactivate();
        ui.trace_button->deactivate();
        ui.progress_box->show();
        ui.stop_button->show();
    } else {
        ui.progress_box->hide();
        ui.stop_button->hide();
        // Has to come after the loops above, which activate the depth field and both exhaustive
        // buttons whatever the method. With ic3 chosen, this call greys all three out again.
        show_method_choice(ui);
    }
}
