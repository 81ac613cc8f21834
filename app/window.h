// The main window of trelvane: a plain record of its widgets, and the reset that brings
// it back to the look it has when no model is loaded.
#pragma once

#include <array>

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Output.H>

#include "supervise/check_kind.h"

class b_automaton;

// Widgets keep FLTK's default callback, so each one that fires lands on FLTK's object
// queue, which the event loop reads. The window owns the widgets; the record owns the window.
struct wintrelvane_interface {
    wintrelvane_interface();
    wintrelvane_interface(const wintrelvane_interface&) = delete;
    wintrelvane_interface& operator=(const wintrelvane_interface&) = delete;
    ~wintrelvane_interface();

    Fl_Double_Window* window;
    Fl_Button* load_button;
    Fl_Output* version_output;
    Fl_Output* file_output;
    Fl_Button* always_true_button;
    Fl_Button* always_false_button;
    Fl_Button* exists_true_button;
    Fl_Button* exists_false_button;
    Fl_Button* exit_button;
    Fl_Choice* output_choice;
    Fl_Box* computing_box;
    Fl_Button* exh_exists_true_button;
    Fl_Button* exh_exists_false_button;
    Fl_Button* backtrack_button;
    // Added after the original widgets, so that those keep their order in the window.
    Fl_Choice* method_choice;  // items in the order of the methods below
    Fl_Int_Input* depth_input; // bmc's depth, active while bmc is chosen
    Fl_Box* progress_box;      // under the computing box: how far the check has gone
    Fl_Button* stop_button;
    Fl_Button* report_button;
    Fl_Button* trace_button;
    Fl_Choice* reset_choice; // none, or the input held active before the checks start
    // Shown for a formal job only: the task whose design is loaded (when it has several),
    // and the button that runs the task's mode on all its properties.
    Fl_Choice* task_choice;
    Fl_Button* job_button;

    // The seven check buttons in the order in which they are shown and hidden.
    std::array<Fl_Button*, 7> check_buttons() const;
};

// Back to the no-model look: the choice hidden and emptied, the check buttons hidden, the
// file field emptied, the reset choice at none alone and the job's widgets hidden. Returns the
// automaton pointer the caller keeps, always null.
b_automaton* clear(wintrelvane_interface& ui);

// Shows the seven check buttons once an output has been picked.
void show_check_buttons(wintrelvane_interface& ui);

// The method of the method choice's item.
check_method chosen_method(const wintrelvane_interface& ui);
// The depth for bmc: the field's value, or 50 when it holds no positive number.
int chosen_depth(const wintrelvane_interface& ui);

// Chooses the method's item, as the user would.
void choose_method(wintrelvane_interface& ui, check_method method);

// Greys out what the chosen method does not offer: the exhaustive checks are explorations
// only, the depth is bmc's.
void show_method_choice(wintrelvane_interface& ui);

// While a check runs only Stop answers; afterwards everything does again, apart from the
// report and trace buttons, which the caller sets for what the check left.
void show_check_running(wintrelvane_interface& ui, bool running);
