// One terminal line that tells how far a long check has gone, rewritten in place.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

class progress_line {
public:
    // Seconds from any fixed origin; the batch command passes a steady clock.
    using clock_function = std::function<double()>;

    // A check counts as long after this many seconds; the line is then rewritten at most
    // once per interval.
    static constexpr double first_after = 0.5;
    static constexpr double interval = 0.25;

    progress_line(std::ostream& out, std::string label, clock_function now);

    // Called for every explored state or path; writes only when the line is due.
    void update(long explored, std::size_t queued);

    // Erases the line when one was written, so that the results start on a clean line.
    void finish();

private:
    std::ostream& out_;
    std::string label_;
    clock_function now_;
    double start_;
    double next_write_;
    bool written_ = false;
};
