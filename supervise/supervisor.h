// The caller's side of its worker processes: hands them the tasks, keeps each check
// within its time and the whole run within the memory ceiling, starts a new worker after a
// check that stopped, races two methods on each check with --method auto, and gives back
// every outcome in task order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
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
};

// Whether a lane of that method can run the check: the proof engine does not answer the
// exhaustive checks.
bool lane_runs(check_method method, check_kind check);

// Runs every task of setup in worker processes; returns an empty text, or why the run
// could not go on (a worker could not be started).
std::string supervise(const worker_setup& setup, supervision& plan);

// Takes the outcome of a task from the lane that gave it: moves that lane's report and
// waveform into place when the workers wrote into a private folder, and in a race names the
// method that answered ("auto" when none did), noting it at the end of an exploration's
// report, which does not name its method by itself.
void keep_answer(const worker_setup& setup, const supervision& plan, int task, int lane,
                 check_outcome& outcome);
