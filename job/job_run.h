#include <vector>

// Part K of N of a run's properties: every N-th, from the K-th (both from 1).
struct property_shard {
    int index = 1;
    int count = 1;
};

// The items of the shard, in their order.
std::vector<int> in_shard(const std::vector<int>& items, property_shard shard);

// Running one task of a formal job: its script in yosys inside a private folder holding
// its files, then the question its mode asks of each property, through the supervisor
// that runs every check. Writes one line per property, then "DONE (STATUS)".
#pragma once

#include <ostream>
#include <string>

#include "job/job_file.h"

// The status the task ended with: "PASS", "FAIL", "UNKNOWN" or "ERROR". Waveforms of
// failing assertions and reached covers go to `folder`, which is emptied first.
std::string run_job(const job_description& job, const std::string& folder, property_shard shard,
                    std::ostream& out, std::ostream& err);

// Reads the job file and runs its task (every task when `task` is empty), each in the
// folder named like the job (job/, or job_TASK/ for a job with tasks); returns the exit
// status: 0 when every outcome is among those its `expect` names, 1 when one is not, 2 when
// the job file cannot be read.
int run_job_file(const std::string& path, const std::string& task, property_shard shard,
                 std::ostream& out, std::ostream& err);
