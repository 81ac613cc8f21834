// The design of a formal job: its files gathered in a private folder, its script run there
// by yosys, and the design it leaves read with its formal statements.
#pragma once

#include <string>

#include "blif/load.h"
#include "job/job_file.h"

// yosys's output goes to path + ".log"; see load_yosys_output.
blif_load_result load_job_design(const job_description& job, const std::string& path);
