// Runs the batch command's checks through the same core calls as the window (load the
// model, then one check per output and check kind) in worker processes, and writes their
// results in order.
#pragma once

#include <ostream>

#include "cli/options.h"
#include "cli/outcome.h"

// Loads options.model, runs the checks and writes one result per check on out, flushed
// line by line; messages go to the standard error stream. Returns the exit status: 0 all
// verified, 3 some not verified, 1 some stopped, 2 bad request or a model that does not
// load.
int run_batch(const cli_options& options, std::ostream& out);
