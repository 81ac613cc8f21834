// Running one task of a formal job: its script in yosys inside a private folder holding
// its files, then the question its mode asks of each property, through the supervisor
// that runs every check. Each answer goes to a job_report: readable lines by default,
// JSON lines from the batch command, the report of the window.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "job/job_file.h"
#include "netlist/property.h"

// Part K of N of a run's properties: every N-th, from the K-th (both from 1).
struct property_shard {
    int index = 1;
    int count = 1;
};

// The items of the shard, in their order.
std::vector<int> in_shard(const std::vector<int>& items, property_shard shard);

// The answer to one property of a job.
struct job_verdict {
    model_property property;
    // PASS or FAIL for an assertion, REACHED, UNREACHED or UNREACHABLE for a cover, UNKNOWN
    // when the job's time ran out, the user stopped it or the check could not end.
    std::string verdict;
    std::string detail; // "no failure up to 14 steps", "trace 7 steps", why it is UNKNOWN...
    std::string engine; // the method asked: bmc or ic3
    int trace_steps = -1;
    int bounded = -1; // bmc: no trace of at most this many steps
    int appended = 0; // steps of the trace after the failure or the cover (option append)
    std::string vcd;  // the waveform of the trace; empty when there is none
};

// Where the answers of a job go, task by task.
struct job_report {
    std::function<void(const job_description& job)> begin;
    std::function<void(const job_description& job, const job_verdict& verdict)> property;
    std::function<void(const job_description& job, const std::string& status)> done;
};

// "NAME  KIND PLACE  VERDICT  DETAIL  [VCD]"
std::string verdict_line(const job_verdict& verdict);

// The readable form: "task NAME (MODE)" before a task of a job with tasks, one line per
// property, then "DONE (STATUS)".
job_report text_report(std::ostream& out);

// One task under way. Its design is read when it is made (yosys runs then); each step
// lets its checks go on. Ending it early ends every worker at once.
class job_session {
public:
    // Waveforms of failing assertions and reached covers go to `folder`, which is emptied
    // first unless the run is one shard of several. The report must outlive the session.
    job_session(const job_description& job, const std::string& folder, property_shard shard,
                const job_report& report, std::ostream& err);
    ~job_session();
    job_session(const job_session&) = delete;
    job_session& operator=(const job_session&) = delete;

    // Waits at most that long for the workers; true once the task ended, its status told.
    bool step(int wait_milliseconds);
    // Ends the checks still due: each is UNKNOWN for that reason, and the task ends.
    void stop(const std::string& reason);
    // "PASS", "FAIL", "UNKNOWN", "TIMEOUT" or "ERROR" once ended; empty before.
    const std::string& status() const { return status_; }

private:
    struct state;
    void finish(const std::string& status);
    void give_unknown(const std::string& reason);

    const job_description& job_;
    const job_report& report_;
    std::unique_ptr<state> state_;
    std::string status_;
};

// Runs the task to its end; returns its status.
std::string run_job(const job_description& job, const std::string& folder, property_shard shard,
                    const job_report& report, std::ostream& err);

// The folder of a task's waveforms: named like the job (job/), or job_TASK/ for a job
// with tasks.
std::string job_folder(const std::string& path, const job_description& job);

// Whether a task's status is among those its `expect` names. A shard of several that
// passes may leave the expected failure to another shard: it meets an expected fail.
bool outcome_expected(const job_description& job, const std::string& status, property_shard shard);

// Reads the job file and runs its task (every task when `task` is empty); returns the exit
// status: 0 when every outcome is among those its `expect` names, 1 when one is not, 2 when
// the job file cannot be read.
int run_job_file(const std::string& path, const std::string& task, property_shard shard,
                 const job_report& report, std::ostream& err);
