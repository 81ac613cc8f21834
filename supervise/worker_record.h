// What a worker process tells its caller about its checks, one line per record on
// a pipe: a check started, how far it has gone, and how it ended.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "supervise/check_outcome.h"

struct worker_record {
    // message: a text the check showed the user, relayed when the caller asked for it.
    enum class kind { started, progress, finished, message };
    kind type = kind::started;
    int task = 0;
    long explored = 0; // progress
    std::size_t queued = 0;
    // progress: findings and states so far; finished: the verdict, the figures, the
    // seconds, and the message of a check that stopped. Names and reports stay with the
    // caller.
    check_outcome outcome;
    std::string text; // message
};

// One line, line end included; strings are escaped so that they hold no tab or line end.
std::string encode_record(const worker_record& record);
// The record of a line without its line end; nothing when the line is malformed.
std::optional<worker_record> decode_record(const std::string& line);
