// The state of one interactive run of trelvane: its window, the loaded model
// with the names of the files beside it, and the dialog that asks for a model;
// with the operations of the event loop that act on it.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "app/job_choice.h"
#include "app/output_menu.h"
#include "app/report_window.h"
#include "app/reset_choice.h"
#include "app/running_check.h"
#include "app/trace_window.h"
#include "app/window.h"
#include "automaton/automaton.h"
#include "base/memory_watch.h"
#include "blif/load.h"

// Asks the user for a file (title, start directory, pattern, default name) and
// returns the chosen path, or null when the user cancelled. The path stays
// valid until the next call.
using file_chooser = std::function<const char*(const char* title, const char* directory,
                                               const char* pattern, const char* file_name)>;

struct shell {
    shell();

    wintrelvane_interface ui;
    output_menu outputs_menu;
    std::unique_ptr<b_automaton> automaton; // null while no model is loaded
    std::list<std::string> output_names;    // the loaded model's outputs, by output index
    std::string log_name;                   // the chosen path followed by ".log"
    std::string rst_name;                   // the chosen path followed by ".rst"
    // The netlist that a reader of a standard format read, null for the BLIF subset: no
    // check of such a model ends the program, and the reset choice makes the automaton
    // again from it, with its properties. What the reset choice needs besides: the
    // choice's items and the item the model starts from now.
    std::shared_ptr<const netlist> model;
    output_menu reset_menu;
    std::vector<reset_request> reset_items;
    int chosen_reset = 0;
    file_chooser choose_file; // FLTK's forms-style file selector by default
    // Keeps loads and checks within the memory ceiling; null: no ceiling.
    std::unique_ptr<memory_watch> memory;
    std::unique_ptr<running_check> check; // the check running now; null between checks
    // What the last check that answered left: its report, and the trace of its answer as a
    // Value Change Dump (empty when the answer has none) with the output it decides.
    std::string last_report;
    std::string last_trace;
    std::string last_trace_output;
    std::string last_trace_title;
    std::unique_ptr<report_window> report_view; // created when first asked for
    std::unique_ptr<trace_window> trace_view;   // the trace shown last
    std::unique_ptr<job_in_window> job;         // the loaded formal job; null for other models
};

// Readies the window and shows it in the no-model look.
void start_window(shell& run, int argc, char** argv);

// Starts watching memory with the ceiling of TRELVANE_MAX_MEMORY, or the default one after
// telling that its value is not a size.
void watch_memory(shell& run);

// The text shown when the ceiling stopped a load or a check.
std::string window_memory_message(std::uint64_t ceiling);

// One turn of the event loop: lets FLTK handle pending events, then acts on at
// most one widget from FLTK's object queue. False once the run is over.
bool loop_iteration(shell& run);

// Acts on a widget taken from the queue. False when it ends the run: the exit
// button, or the window closed through the window manager.
bool act_on_widget(shell& run, Fl_Widget* widget);

// Asks for a model and loads it; every failure is told and leaves the no-model
// look.
void load_model(shell& run);
// Loads the model at path as a chosen one is loaded.
void load_model_file(shell& run, const std::string& path);
// Shows the model that a load gave, or tells why there is none and shows the no-model look.
void show_loaded_model(shell& run, const std::string& path, blif_load_result result);

// Starts the check of a check button on the picked output, with the chosen method, in
// worker processes. Does nothing for another widget, while no output is picked, or for a
// button the chosen method greys out.
void run_check(shell& run, const Fl_Widget* widget);

// Lets the running check, or job, go on for at most that long; once it ended, tells its outcome and
// gives the window back. A check of the exploration that ends the program ends it here.
void step_check(shell& run, int wait_milliseconds);

// Opens the report of the last check in a window of its own.
void show_report(shell& run);
// Opens the trace of the last check's answer as waveforms.
void show_trace(shell& run);
// Forgets the last check: a new model is being loaded.
void forget_last_check(shell& run);

// Ends the running check, or job, at once; the window goes back to the look it had before it.
void stop_check(shell& run);
// Back to the look before a check or a job ran, with what the last one left.
void give_window_back(shell& run);
