// Running a check from its button and telling the outcome. The messages of the
// always checks name the report after a refutation, those of the exists checks
// after a success.
#include <malloc.h>

#include <string>

#include <FL/Fl.H>

#include "app/shell.h"
#include "automaton/successor_memory.h"
#include "base/message.h"
#include "base/stop_request.h"
#include "bdd/manager.h"
#include "check/checks.h"

namespace {
using check_function = int (*)(std::string rst_name, b_automaton* automaton,
                               std::list<std::string> output_names, int index, check_run* run);

struct check_entry {
    Fl_Button* wintrelvane_interface::*button;
    check_function check;
    const char* verified_words; // what the output was checked for, in a success message
    const char* refuted_words;  // the same in a refutation message
    bool report_named_on_success;
};

const check_entry check_entries[] = {
    {&wintrelvane_interface::always_true_button, check_always_true_property, "always true",
     "always true", false},
    {&wintrelvane_interface::always_false_button, check_always_false_property, "always false",
     "always false", false},
    {&wintrelvane_interface::exists_true_button, check_exists_true_property, "exists as true",
     "exists as true", true},
    {&wintrelvane_interface::exists_false_button, check_exists_false_property, "exists as false",
     "exists as false", true},
    {&wintrelvane_interface::exh_exists_true_button, check_exh_exists_true_property,
     "exists as true", "exists as true", true},
    {&wintrelvane_interface::exh_exists_false_button, check_exh_exists_false_property,
     "exists as false", "exists as false", true},
    {&wintrelvane_interface::backtrack_button, check_backward_always_false_property,
     "always false by backtract", "always false", false},
};

std::string outcome_message(const check_entry& entry, bool verified, const std::string& name,
                            const std::string& rst_name) {
    std::string message = "output " + name + " ";
    if (verified) {
        message += std::string(entry.verified_words) + ": \n\n PROPERTY VERIFIED!";
    } else {
        message += std::string(entry.refuted_words) + ": FALSE PROPERTY!";
    }
    if (verified == entry.report_named_on_success) {
        message += " \n\nresults in " + rst_name;
    }
    return message;
}
} // namespace

void run_check(shell& run, const Fl_Widget* widget) {
    wintrelvane_interface& ui = run.ui;
    for (const check_entry& entry : check_entries) {
        if (widget != ui.*entry.button) {
            continue;
        }
        if (ui.output_choice->mvalue() == nullptr) {
            return;
        }
        const int index = ui.output_choice->value();
        ui.computing_box->show();
        Fl::check();
        b_automaton& automaton = *run.automaton;
        const std::size_t kept = automaton.kept_successors().mark();
        if (run.memory) {
            run.memory->start_computation();
        }
        std::string message;
        try {
            const bool verified =
                entry.check(run.rst_name, &automaton, run.output_names, index, nullptr) != 0;
            message = outcome_message(entry, verified, automaton.nom_output(index), run.rst_name);
        } catch (const check_stopped& stop) {
            // Back to the engine as it was before the check: what the check kept goes, and
            // the memory it freed returns to the system.
            message = stop.what();
            automaton.kept_successors().forget_since(kept);
            automaton.manager_associe()->Bdd_gc();
            malloc_trim(0);
        }
        if (run.memory) {
            run.memory->end_computation();
        }
        fl_show_Smessages(message);
        ui.computing_box->hide();
        return;
    }
}
