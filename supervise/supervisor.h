// The caller's side of its worker processes: hands them the tasks, keeps each check
// within its time and the whole run within the memory ceiling, starts a new worker after a
// check that stopped, races two methods on each check with --method auto, and gives back
// every outcome in task order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "supervise/check_outcome.h"
#include "supervise/worker.h"

struct supervision {
    // The methods that run the tasks, each in its own lane of `jobs` workers. One lane runs
    // ranges of tasks in order; two lanes race on each task, the first answer winning and
    // the other lane dropping the check.
    std::vector<check_method> lanes;
    int jobs = 1;
    double timeout = 0;        // seconds per check, 0 for none
    std::uint64_t ceiling = 0; // bytes for the whole run, 0 for none
    // One lane: ranges of tasks [first, last) that one worker runs in a row, in order.
    std::deque<std::pair<int, int>> ranges;
    // Called in task order with the outcome of each task and the lane that gave it (output,
    // check and report not filled in).
    std::function<void(int task, int lane, const check_outcome& outcome)> on_outcome;
    // Called while the first task without an outcome runs.
    std::function<void(int task, long explored, std::size_t queued)> on_progress;
    // Called with each message a check showed, when the workers relay them
    // (worker_setup::relay_messages).
    std::function<void(int task, const std::string& text)> on_message;
};

// The lanes that race with --method auto: exploration, giving way to k-induction when it
// stalls, and IC3.
std::vector<check_method> auto_lanes();

// Whether a lane of that method can run the check: the proof engine does not answer the
// exhaustive checks.
bool lane_runs(check_method method, check_kind check);

// Runs every task of setup in worker processes; returns an empty text, or why the run
// could not go on (a worker could not be started).
std::string supervise(const worker_setup& setup, supervision& plan);

class supervisor;
struct sigaction;

// The same run driven by a caller that has a loop of its own (the window): each step does
// what is due and returns. Setup and plan must outlive it. Ending it early ends every
// worker at once, so that a check the user stopped leaves nothing behind.
class stepped_supervision {
public:
    stepped_supervision(const worker_setup& setup, supervision& plan);
    ~stepped_supervision();
    stepped_supervision(const stepped_supervision&) = delete;
    stepped_supervision& operator=(const stepped_supervision&) = delete;

    // Waits at most that long for the workers, then hands out work, watches time and
    // memory and delivers the outcomes due. True once every outcome was delivered, or the
    // run could not go on (error()).
    bool step(int wait_milliseconds);
    // Why the run could not go on; empty when it could.
    const std::string& error() const;

private:
    std::unique_ptr<struct sigaction> previous_broken_pipe_;
    std::unique_ptr<supervisor> supervisor_;
};

// Takes the outcome of a task from the lane that gave it: moves that lane's report and
// waveform into place when the workers wrote into a private folder, and in a race names the
// engine that answered (explore, kind or ic3; "auto" when none did), noting it at the end of
// an exploration's report, which does not name its method by itself.
void keep_answer(const worker_setup& setup, const supervision& plan, int task, int lane,
                 check_outcome& outcome);
