// Running a check from its button and telling the outcome. The messages of the
// always checks name the report after a refutation, those of the exists checks
// after a success. The check runs in worker processes (supervise/), so the window
// keeps answering and a stopped check leaves the loaded model as it was.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include <FL/Fl.H>

#include "app/shell.h"
#include "base/message.h"
#include "base/process.h"

namespace {
struct check_entry {
    Fl_Button* wintrelvane_interface::*button;
    const char* verified_words; // what the output was checked for, in a success message
    const char* refuted_words;  // the same in a refutation message
    check_kind check;
    bool report_named_on_success;
};

const check_entry check_entries[] = {
    {&wintrelvane_interface::always_true_button, "always true", "always true",
     check_kind::always_true, false},
    {&wintrelvane_interface::always_false_button, "always false", "always false",
     check_kind::always_false, false},
    {&wintrelvane_interface::exists_true_button, "exists as true", "exists as true",
     check_kind::exists_true, true},
    {&wintrelvane_interface::exists_false_button, "exists as false", "exists as false",
     check_kind::exists_false, true},
    {&wintrelvane_interface::exh_exists_true_button, "exists as true", "exists as true",
     check_kind::exh_exists_true, true},
    {&wintrelvane_interface::exh_exists_false_button, "exists as false", "exists as false",
     check_kind::exh_exists_false, true},
    {&wintrelvane_interface::backtrack_button, "always false by backtract", "always false",
     check_kind::backward_always_false, false},
};

const check_entry& entry_of(check_kind check) {
    return *std::find_if(std::begin(check_entries), std::end(check_entries),
                         [check](const check_entry& entry) { return entry.check == check; });
}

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

// A bounded answer of bmc proves nothing: it is told as such, with the report.
std::string bounded_message(const check_entry& entry, int bound, const std::string& name,
                            const std::string& rst_name) {
    const char* what = entry.report_named_on_success ? "shows it" : "contradicts it";
    return "output " + name + " " + entry.verified_words +
           ": \n\n NOT DECIDED: no run of at most " + std::to_string(bound) + " steps " + what +
           ".\n A bounded search is no proof: raise the depth, or choose ic3 or auto." +
           " \n\nresults in " + rst_name;
}

// Which method answered and how fast, after the verdict of the methods other than the
// default one.
std::string method_note(const check_outcome& outcome) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", outcome.seconds);
    return "\n\n(answered by " + outcome.method + " in " + seconds + " s)";
}

void show_last_check(shell& run) {
    if (run.last_report.empty()) {
        run.ui.report_button->deactivate();
    } else {
        run.ui.report_button->activate();
    }
    if (run.last_trace.empty()) {
        run.ui.trace_button->deactivate();
    } else {
        run.ui.trace_button->activate();
    }
}

} // namespace

void forget_last_check(shell& run) {
    run.last_report.clear();
    run.last_trace.clear();
    run.last_trace_output.clear();
    run.last_trace_title.clear();
    show_last_check(run);
}

void show_report(shell& run) {
    if (run.last_report.empty()) {
        return;
    }
    if (!run.report_view) {
        run.report_view = std::make_unique<report_window>();
    }
    run.report_view->show(run.last_report);
}

void show_trace(shell& run) {
    if (run.last_trace.empty()) {
        return;
    }
    std::vector<std::string> inputs;
    for (int i = 0; i < run.automaton->nb_inputs(); ++i) {
        inputs.push_back(run.automaton->nom_input(i));
    }
    const std::vector<std::string> outputs(run.output_names.begin(), run.output_names.end());
    run.trace_view = std::make_unique<trace_window>(run.last_trace, run.last_trace_output,
                                                    run.last_trace_title, outputs, inputs);
    run.trace_view->show();
}

void give_window_back(shell& run) {
    run.ui.computing_box->hide();
    show_check_running(run.ui, false);
    show_last_check(run);
}

namespace {

// The check ended: what it found is kept and told, or, on a model of the subset, the
// program ends as the exploration would have ended it. A model of a standard format stays
// loaded, and the reason the check stopped is told in a box.
void finish_check(shell& run) {
    std::unique_ptr<running_check> check = std::move(run.check);
    const check_request request = check->request();
    std::string message = check->error();
    if (message.empty()) {
        const check_outcome& outcome = check->outcome();
        const check_entry& entry = entry_of(request.check);
        if (outcome.end_status >= 0 && request.method == check_method::explore && !run.model) {
            // What the check told is already shown; the computing box stays until the end.
            const int status = outcome.end_status;
            check.reset();
            end_process(status);
        }
        const std::string name = run.automaton->nom_output(request.output_index);
        if (!outcome.stopped.empty()) {
            message = outcome.stopped;
            // An exploration's own ending was shown as it came.
            if (outcome.end_status >= 0 && message == check->last_message_shown()) {
                message.clear();
            }
        } else if (outcome.bounded >= 0) {
            message = bounded_message(entry, outcome.bounded, name, run.rst_name);
        } else {
            message = outcome_message(entry, outcome.verified, name, run.rst_name);
        }
        if (outcome.stopped.empty() && request.method != check_method::explore) {
            message += method_note(outcome);
        }
        if (outcome.stopped.empty() || outcome.end_status >= 0) {
            run.last_report = run.rst_name;
            run.last_trace = check->trace_vcd();
            run.last_trace_output = name;
            run.last_trace_title = "trace of " + name + ": " + check_name(request.check) + " by " +
                                   (outcome.method.empty() ? "explore" : outcome.method);
        }
    }
    check.reset();
    if (!message.empty()) {
        fl_show_Smessages(message);
    }
    give_window_back(run);
}
} // namespace

void run_check(shell& run, const Fl_Widget* widget) {
    wintrelvane_interface& ui = run.ui;
    for (const check_entry& entry : check_entries) {
        Fl_Button* button = ui.*entry.button;
        if (widget != button) {
            continue;
        }
        if (ui.output_choice->mvalue() == nullptr || !button->active() || run.check) {
            return;
        }
        check_request request;
        request.check = entry.check;
        request.output_index = ui.output_choice->value();
        request.method = chosen_method(ui);
        request.depth = chosen_depth(ui);
        check_limits limits;
        if (run.memory && run.memory->ceiling() > 0) {
            limits.memory_message = window_memory_message(run.memory->ceiling());
            // The worker starts as a copy of the window, so what the window holds (the
            // model) is counted twice: allowing for it once, the check stops where it
            // would have stopped in the window's own process.
            limits.ceiling = run.memory->ceiling() + own_resident_bytes();
        }
        ui.computing_box->show();
        ui.progress_box->copy_label("");
        show_check_running(ui, true);
        run.check = std::make_unique<running_check>(
            *run.automaton, run.output_names, ui.file_output->value(), run.rst_name, request,
            limits, [](const std::string& text) { fl_show_Smessages(text); });
        Fl::check();
        return;
    }
}

void step_check(shell& run, int wait_milliseconds) {
    if (job_running(run)) {
        step_job(run, wait_milliseconds);
        return;
    }
    if (!run.check) {
        return;
    }
    if (run.check->step(wait_milliseconds)) {
        finish_check(run);
        return;
    }
    const std::string progress = run.check->progress_text();
    const char* shown = run.ui.progress_box->label();
    if (shown == nullptr || progress != shown) {
        run.ui.progress_box->copy_label(progress.c_str());
    }
}

void stop_check(shell& run) {
    if (job_running(run)) {
        stop_job(run);
        return;
    }
    if (!run.check) {
        return;
    }
    run.check.reset();
    give_window_back(run);
}
