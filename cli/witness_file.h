// The witness file of --witness: the always-false answers of the model's properties, in the
// order the checks were asked.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "blif/load.h"
#include "supervise/check_outcome.h"
#include "supervise/worker.h"

// Where the worker of each task writes its witness before the file is put together.
std::string task_witness_file(const std::string& witness_file, int task);

// Writes the file from the tasks' outcomes (by task; none for a task that never ended): a
// trace that a worker wrote is taken as it is, one that the exploration found is sought
// again by IC3 here. Undecided properties are left out. False after a message on err.
bool write_witness_file(const std::string& path, const blif_load_result& model,
                        const worker_setup& setup,
                        const std::vector<std::optional<check_outcome>>& outcomes,
                        std::ostream& err);
