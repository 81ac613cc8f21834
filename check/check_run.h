// What a caller may learn from one check besides its verdict: the figures of the report's
// summary and a progress callback for long explorations (the batch command uses both).
#pragma once

#include <cstddef>
#include <functional>

struct check_run {
    // The figures reached so far while the check runs, and those of the report's summary
    // once it ends.
    int findings = 0; // the number after "==> FINDING" in the report
    long states = 0;  // the number after "COVERING" in the report (0 for the backward check)
    // The most successor cases one state may have in the forward checks; one more stops
    // the check. SIZE_MAX for no limit.
    std::size_t case_limit = 1023;
    // Called once per explored state or path with the number explored so far and the
    // length of the work queue; may be empty.
    std::function<void(long explored, std::size_t queued)> progress;
};
