// A formal job file (.sby): sections [tasks], [options], [engines], [script], [files] and
// [file NAME], whose lines may be kept for some tasks only ("prove: mode prove", or a
// "prove:" line opening a block that "--" closes). Parsed into the plain description of one
// task, which says what to run; how it runs is job_run's.
#pragma once

#include <string>
#include <utility>
#include <vector>

enum class job_mode { bmc, prove, cover };

struct job_description {
    std::string file; // the job file, as named on the command line
    std::string task; // empty for a job without tasks
    job_mode mode = job_mode::bmc;
    int depth = 20;                          // bmc and cover: the most steps of a run
    std::vector<std::string> expect{"pass"}; // statuses the run may end with
    double timeout = 0;                      // seconds for the whole task, 0 for none
    // Steps a trace goes on after the failure or the cover it shows, keeping the
    // assumptions; and first steps in which no assertion or cover is checked (bmc, cover).
    int append = 0;
    int skip = 0;
    std::vector<std::string> notes; // what is read and ignored, one line each
    std::string script;             // the yosys script, as written
    // Files copied into the folder where the script runs: the name there, and the path of
    // the original (relative to the job file's folder).
    std::vector<std::pair<std::string, std::string>> files;
    // Files written there from the job itself: name and text.
    std::vector<std::pair<std::string, std::string>> inline_files;
};

struct job_read {
    std::vector<std::string> tasks; // every task the file declares, in order
    // One per task asked (every task when none is asked; one without a name when the file
    // declares none).
    std::vector<job_description> jobs;
    std::string error; // "job.sby:12: what was expected"; empty when read
};

// `text` is the file's content, `file` its name in messages; `task` the one task to read,
// empty for all.
job_read read_job_file(const std::string& text, const std::string& file, const std::string& task);

// The job's script, then the steps that apply its options skip and append to the formal
// statements of the design it leaves.
std::string job_script(const job_description& job);

// "bmc", "prove" or "cover".
const char* job_mode_name(job_mode mode);
