// The results of a formal job as the batch command writes them with --json: one JSON line
// per property on the standard output, so that the lines of the shards of a job
// concatenate into the lines of the whole job, and each task's status on the error stream.
#pragma once

#include <ostream>
#include <string>

#include "job/job_run.h"

// One JSON object on one line, keys in a fixed order: task (null for a job without tasks),
// mode, property, kind, source, verdict, stopped (why, for UNKNOWN only), engine,
// trace_steps and bounded (null when they do not apply), appended, vcd (null without
// waveform). Nothing in it depends on the shard or on time (the size of an invariant does:
// IC3 keeps what it learned for the next property), so a property gets the same line from
// any shard.
std::string job_json_line(const job_description& job, const job_verdict& verdict);

// JSON lines on out; "DONE (STATUS)", named by task, on err.
job_report json_report(std::ostream& out, std::ostream& err);
