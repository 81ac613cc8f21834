// The window's side of a formal job (.sby): the `task:` choice, which loads the design of
// the chosen task as the load button loads the first one, and "Run job", which runs the
// task's mode on all its properties as trelvane-check does, writing one line per property
// and the DONE status into the report. Neither is shown for any other model.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/output_menu.h"
#include "job/job_run.h"

struct shell;

struct job_in_window {
    std::string path;
    std::vector<job_description> tasks; // every task; one without a name for a job without
    int chosen = 0;
    output_menu task_menu; // the labels of the task choice
    // The run under way, null between runs; its report, and the waveform file of the first
    // trace it left.
    std::unique_ptr<job_session> session;
    std::string report_name;
    std::ofstream report;
    job_report lines;
    std::string trace;
    std::string trace_property;
};

// After a load: shows the task choice (for a job of several tasks) and the job button when
// the loaded model is the job at `path`; forgets any job otherwise.
void show_job_choice(shell& run, const std::string& path);

// Loads the design of the chosen task. A design that cannot be loaded is told, and the
// window goes back to the no-model look, as for any load.
void choose_task(shell& run);

// Starts the chosen task's mode on its properties.
void start_job(shell& run);

// True while a job runs.
bool job_running(const shell& run);

// Lets the running job go on for at most that long; once it ended, tells its status and
// gives the window back with the report and the first trace it left.
void step_job(shell& run, int wait_milliseconds);

// Ends the running job at once: what is not answered is UNKNOWN in the report.
void stop_job(shell& run);
