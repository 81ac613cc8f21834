// The result of one supervised check: its verdict, the figures of its answer, and why it
// stopped when it did not end by itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "supervise/check_kind.h"

struct check_outcome {
    std::string output;
    // For a formal statement: "assertion" or "cover", and where it is written ("f.sv:42");
    // empty for an output.
    std::string kind;
    std::string source;
    check_kind check = check_kind::always_true;
    bool verified = false;
    int findings = 0;
    long states = 0; // not given by the backward check
    double seconds = 0;
    std::string report;          // the report file the check wrote
    std::string stopped;         // why the check stopped before its verdict; empty when it ended
    bool internal_error = false; // stopped holds the proof engine's own failure
    // The status with which the check would have ended the process (the exploration's fatal
    // conditions), -1 when it did not; stopped then holds what it told.
    int end_status = -1;

    // Set when the check ran with --method ic3, bmc or auto: the method that answered
    // ("auto" when none did), and the figures of its answer where they apply (-1 when they
    // do not). The lines of the default method stay as they always were.
    std::string method;
    bool no_value = false; // the output has no equation, so never a value
    int bounded = -1;      // bmc found no trace of at most this many steps
    int trace_steps = -1;  // steps of the trace, one transition each
    // The values a trace gives at its start to the registers that start free, in register
    // order; empty without trace or without such registers.
    std::vector<std::pair<std::string, bool>> free_start;
    int frames = -1;
    int invariant_clauses = -1;
    // The reset the checks start from, as --reset writes it (empty: none), its steps, and
    // whether the input is held inactive after it.
    std::string reset;
    int reset_cycles = 0;
    bool hold_reset_inactive = false;
};
