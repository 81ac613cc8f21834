// Starting the window and the event loop. No widget gets a callback of its own:
// each one that fires is put on FLTK's object queue, and the loop takes them
// from there one by one.
#include "app/shell.h"

#include <FL/Fl.H>
#include <FL/forms.H>

#include "app/command_line.h"
#include "base/memory_ceiling.h"
#include "base/message.h"

namespace {
// How long an idle turn may wait for an event; any event ends the wait at once,
// so this only keeps the loop from spinning while nothing happens.
constexpr double idle_wait_seconds = 0.5;
// While a check runs, how long a turn waits for its workers: the progress line and Stop
// answer within that time.
constexpr int check_wait_milliseconds = 50;
} // namespace

shell::shell() : choose_file(fl_show_file_selector) {}

void start_window(shell& run, int argc, char** argv) {
    run.automaton.reset();
    run.output_names.clear();
    fl_initialize(&argc, argv, "trelvane", nullptr, 0);
    run.ui.version_output->value(version_text);
    run.ui.computing_box->hide();
    show_check_running(run.ui, false);
    run.ui.report_button->deactivate();
    run.ui.trace_button->deactivate();
    run.ui.window->show(argc, argv);
    run.automaton.reset(clear(run.ui));
}

std::string window_memory_message(std::uint64_t ceiling) {
    return memory_ceiling_message(ceiling, std::string("the environment variable ") +
                                               memory_ceiling_variable);
}

void watch_memory(shell& run) {
    std::string error;
    const std::uint64_t ceiling = memory_ceiling_from_environment(error);
    if (!error.empty()) {
        fl_show_Smessages(error + "; the ceiling is " + memory_size_text(ceiling) + ".");
    }
    run.memory = std::make_unique<memory_watch>(ceiling, window_memory_message(ceiling));
}

bool loop_iteration(shell& run) {
    Fl::check();
    Fl_Widget* widget = Fl::readqueue();
    if (widget == nullptr) {
        if (run.check || job_running(run)) {
            step_check(run, check_wait_milliseconds);
        } else {
            Fl::wait(idle_wait_seconds);
        }
        return true;
    }
    return act_on_widget(run, widget);
}

bool act_on_widget(shell& run, Fl_Widget* widget) {
    wintrelvane_interface& ui = run.ui;
    if (widget == ui.load_button) {
        load_model(run);
    } else if (widget == ui.output_choice) {
        show_check_buttons(ui);
    } else if (widget == ui.method_choice) {
        show_method_choice(ui);
    } else if (widget == ui.reset_choice) {
        choose_reset(run);
    } else if (widget == ui.task_choice) {
        choose_task(run);
    } else if (widget == ui.job_button) {
        start_job(run);
    } else if (widget == ui.stop_button) {
        stop_check(run);
    } else if (widget == ui.report_button) {
        show_report(run);
    } else if (widget == ui.trace_button) {
        show_trace(run);
    } else {
        run_check(run, widget);
    }
    return widget != ui.exit_button && widget != ui.window;
}
