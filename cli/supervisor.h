// The batch command's side of its worker processes: hands them ranges of tasks in order,
// keeps each check within its time and the whole run within the memory ceiling, starts a
// new worker after a check that stopped, and gives back every outcome in task order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "cli/outcome.h"
#include "cli/worker.h"

struct supervision {
    int jobs = 1;
    double timeout = 0;        // seconds per check, 0 for none
    std::uint64_t ceiling = 0; // bytes for the whole run, 0 for none
    // Ranges of tasks [first, last) that one worker runs in a row, in order.
    std::deque<std::pair<int, int>> ranges;
    // Called in task order with the outcome of each task (output, check and report
    // not filled in).
    std::function<void(int task, const check_outcome& outcome)> on_outcome;
    // Called while the first task without an outcome runs.
    std::function<void(int task, long explored, std::size_t queued)> on_progress;
};

// Runs every task of setup in worker processes; returns an empty text, or why the run
// could not go on (a worker could not be started).
std::string supervise(const worker_setup& setup, supervision& plan);
