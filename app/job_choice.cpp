// The task choice and the run of a job's mode in the window.
#include "app/job_choice.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <list>

#include "app/shell.h"
#include "base/message.h"
#include "load/job_design.h"

namespace fs = std::filesystem;

namespace {
// Reads in binary, so line endings stay as written. A file that cannot be opened gives an empty
// text rather than an error.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The choice's items go before the job that holds their labels.
void hide_job(shell& run) {
    run.ui.task_choice->hide();
    run.ui.task_choice->clear();
    run.ui.job_button->hide();
    run.job.reset();
}

// The lines of the run go to its report file; the first trace is kept for the trace button.
job_report report_lines(job_in_window& job) {
    job_report lines = text_report(job.report);
    const auto write_line = lines.property;
    // The job is captured by reference, so it must stay at the same address for the whole run;
    // moving the unique_ptr that owns it does not change that. The original writer is copied out
    // first, because a call through lines.property would now call this function again.
    lines.property = [&job, write_line](const job_description& task, const job_verdict& verdict) {
        write_line(task, verdict);
        // Verdicts with the traces "", "a.vcd" and "b.vcd" keep "a.vcd" and its property; the
        // later ones still get their report lines.
        if (job.trace.empty() && !verdict.vcd.empty()) {
            job.trace = verdict.vcd;
            job.trace_property = verdict.property.name;
        }
    };
    return lines;
}
} // namespace

void show_job_choice(shell& run, const std::string& path) {
    // After a failed load there is no automaton, so the earlier job is dropped too. The extension
    // must match in lower case.
    if (!run.automaton || fs::path(path).extension() != ".sby") {
        hide_job(run);
        return;
    }
    const job_read read = read_job_file(file_text(path), path, "");
    if (!read.error.empty() || read.jobs.empty()) {
        hide_job(run);
        return;
    }
    hide_job(run);
    run.job = std::make_unique<job_in_window>();
    run.job->path = path;
    run.job->tasks = read.jobs;
    if (read.jobs.size() > 1) {
        std::list<std::string> names;
        std::transform(read.jobs.begin(), read.jobs.end(), std::back_inserter(names),
                       [](const job_description& task) { return task.task; });
        run.job->task_menu.show_names(*run.ui.task_choice, names);
        // show_names leaves nothing selected; item 0 agrees with chosen, which starts at 0 in a
        // new job.
        run.ui.task_choice->value(0);
        run.ui.task_choice->show();
    } else {
        run.ui.task_choice->hide();
    }
    run.ui.job_button->show();
}

void choose_task(shell& run) {
    if (!run.job)
        return;
    const int item = run.ui.task_choice->value();
    // The value is -1 when nothing is selected. Choosing the current task again returns here, so
    // its design is not loaded a second time.
    if (item < 0 || item >= static_cast<int>(run.job->tasks.size()) || item == run.job->chosen)
        return;
    // The job is held here during the load, so the path and the task passed below stay valid
    // whatever happens to run. It goes back into run only after a successful load; otherwise it
    // ends with this function.
    std::unique_ptr<job_in_window> job = std::move(run.job);
    forget_last_check(run);
    show_loaded_model(run, job->path,
                      load_job_design(job->tasks[static_cast<std::size_t>(item)], job->path));
    if (!run.automaton)
        return; // told, and back to the no-model look
    job->chosen = item;
    run.job = std::move(job);
    run.ui.task_choice->value(item);
    run.ui.task_choice->show();
    run.ui.job_button->show();
}

bool job_running(const shell& run) {
    return run.job && run.job->session;
}

void start_job(shell& run) {
    // A job and a single check exclude each other, and a second start during a run does nothing.
    if (!run.job || run.job->session || run.check)
        return;
    job_in_window& job = *run.job;
    const job_description& task = job.tasks[static_cast<std::size_t>(job.chosen)];
    const std::string folder = job_folder(job.path, task);
    job.report_name = folder + ".rst";
    job.report = std::ofstream(job.report_name);
    job.lines = report_lines(job);
    // Both must be empty before the session delivers its first verdict, or report_lines would keep
    // the trace of the previous run.
    job.trace.clear();
    job.trace_property.clear();
    forget_last_check(run);
    run.ui.computing_box->show();
    // A task without a name shows the file name instead: "proofs/fifo.sby" gives "job fifo.sby"
    // and then the mode in parentheses. The label is copied because the string ends with this
    // statement.
    run.ui.progress_box->copy_label(
        ("job " + (task.task.empty() ? fs::path(job.path).filename().string() : task.task) + " (" +
         job_mode_name(task.mode) + ")")
            .c_str());
    show_check_running(run.ui, true);
    // Reading the design runs yosys before the first step.
    job.session =
        std::make_unique<job_session>(task, folder, property_shard{}, job.lines, job.report);
}

namespace {
// The job ended: its report and first trace are kept; its status is told unless the user
// stopped it, as a stopped check tells nothing.
void finish_job(shell& run, bool tell) {
    job_in_window& job = *run.job;
    // Copied before the reset below destroys the session that holds it.
    const std::string status = job.session->status();
    const job_description& task = job.tasks[static_cast<std::size_t>(job.chosen)];
    job.session.reset();
    // Closing writes out what is still buffered, so the report is complete on disk before
    // last_report names it.
    job.report.close();
    run.last_report = job.report_name;
    run.last_trace = job.trace.empty() ? "" : file_text(job.trace);
    run.last_trace_output = job.trace_property;
    run.last_trace_title = "trace of " + job.trace_property + ": " + job_mode_name(task.mode);
    // The session is already gone when this modal box opens, so job_running is false and a
    // step_job call made meanwhile cannot finish the job twice.
    if (tell)
        fl_show_Smessages((task.task.empty() ? "job" : "task " + task.task) + ": DONE (" + status +
                          ") \n\nresults in " + job.report_name);
    give_window_back(run);
}
} // namespace

void step_job(shell& run, int wait_milliseconds) {
    if (job_running(run) && run.job->session->step(wait_milliseconds))
        finish_job(run, true);
}

void stop_job(shell& run) {
    if (!job_running(run))
        return;
    // The stop comes first, while the session and the open report still exist to record the
    // unanswered properties; finish_job then destroys the one and closes the other.
    run.job->session->stop("stopped by the user");
    finish_job(run, false);
}
