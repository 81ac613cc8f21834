// Builds the main window's widgets, one line per widget in creation order, and the
// operations that switch the window between its looks.
#include "app/window.h"

namespace {
Fl_Button* bold(Fl_Button* button) {
    button->labelfont(FL_HELVETICA_BOLD);
    return button;
}

// The caption beside the check buttons; it is never touched again.
void add_caption() {
    auto* caption = new Fl_Box(20, 218, 110, 32, "properties:");
    caption->labelsize(18);
}
} // namespace

wintrelvane_interface::wintrelvane_interface() {
    window = new Fl_Double_Window(695, 490, "trelvane");
    window->labelfont(FL_HELVETICA_BOLD);
    window->labelsize(16);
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
    window->end();
}

wintrelvane_interface::~wintrelvane_interface() {
    delete window;
}

std::array<Fl_Button*, 7> wintrelvane_interface::check_buttons() const {
    return {always_true_button,  always_false_button,    backtrack_button,       exists_true_button,
            exists_false_button, exh_exists_true_button, exh_exists_false_button};
}

b_automaton* clear(wintrelvane_interface& ui) {
    ui.output_choice->hide();
    ui.output_choice->clear();
    ui.output_choice->clear_changed();
    ui.output_choice->clear_visible();
    for (Fl_Button* button : ui.check_buttons()) {
        button->hide();
    }
    ui.file_output->value("");
    return nullptr;
}

void show_check_buttons(wintrelvane_interface& ui) {
    for (Fl_Button* button : ui.check_buttons()) {
        button->show();
    }
}
