// Runs the batch command's checks through the same core calls as the window (load the
// model, then one check per output and check kind) and formats their results.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "cli/options.h"

struct check_outcome {
    std::string output;
    check_kind check = check_kind::always_true;
    bool verified = false;
    int findings = 0;
    long states = 0; // not given by the backward check
    double seconds = 0;
    std::string report; // the report file the check wrote
};

// One readable line: output, check, VERIFIED or NOT VERIFIED, findings, states, time;
// the output name is padded to output_width so that the columns line up.
std::string result_line(const check_outcome& outcome, std::size_t output_width);

// One JSON object on one line, keys in a fixed order; "states" is null for the backward
// check.
std::string json_line(const check_outcome& outcome);

// DIR/<output>.<check>.rst. Output names are arbitrary bytes: every byte other than a
// letter, a digit, '_', '@', '-' or '.' is written as %XX, so each output keeps a file of
// its own inside DIR.
std::string report_file(const std::string& dir, const std::string& output, check_kind check);

// Loads options.model, runs the checks and writes one result per check on out, flushed
// line by line; messages go to the standard error stream. Returns the exit status: 0 all
// verified, 3 some not verified, 2 bad request or a model that does not load.
int run_batch(const cli_options& options, std::ostream& out);
