// Progress of a long check: explored states, queue length and elapsed time, written
// with a carriage return and an erase-to-end-of-line so that one line is reused.
#include "cli/progress.h"

#include <cstdio>
#include <utility>

progress_line::progress_line(std::ostream& out, std::string label, clock_function now)
    : out_(out), label_(std::move(label)), now_(std::move(now)), start_(now_()),
      next_write_(start_ + first_after) {}

void progress_line::update(long explored, std::size_t queued) {
    double now = now_();
    if (now < next_write_) {
        return;
    }
    next_write_ = now + interval;
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.1f s", now - start_);
    out_ << '\r' << label_ << ": " << explored << " explored, " << queued << " queued, " << elapsed
         << "\033[K" << std::flush;
    written_ = true;
}

void progress_line::finish() {
    if (written_) {
        out_ << "\r\033[K" << std::flush;
        written_ = false;
    }
}
