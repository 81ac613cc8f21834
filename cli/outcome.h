// The result of one check in the batch command, and the forms it is written in: the
// readable line, the JSON line, the report file kept under --report-dir, the exit status.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/options.h"

struct check_outcome {
    std::string output;
    check_kind check = check_kind::always_true;
    bool verified = false;
    int findings = 0;
    long states = 0; // not given by the backward check
    double seconds = 0;
    std::string report;  // the report file the check wrote
    std::string stopped; // why the check stopped before its verdict; empty when it ended
};

// One readable line: output, check, VERIFIED, NOT VERIFIED or STOPPED, findings, states,
// time, and for a stopped check its message on the same line; the output name is padded
// to output_width so that the columns line up.
std::string result_line(const check_outcome& outcome, std::size_t output_width);

// One JSON object on one line, keys in a fixed order; "states" is null for the backward
// check, "verified" null for a stopped check, whose message follows as "stopped".
std::string json_line(const check_outcome& outcome);

// DIR/<output>.<check>.rst. Output names are arbitrary bytes: every byte other than a
// letter, a digit, '_', '@', '-' or '.' is written as %XX, so each output keeps a file of
// its own inside DIR.
std::string report_file(const std::string& dir, const std::string& output, check_kind check);

// 1 when some check stopped, else 3 when some check is not verified, else 0.
int exit_status(const std::vector<check_outcome>& outcomes);
