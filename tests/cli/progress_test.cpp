// The progress line: nothing for a short check, then at most one line per interval,
// erased at the end. The clock is a counter set by the test.
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct ProgressLine : testing::Test {
    std::ostringstream out;
    double now = 100.0;
    progress_line line{out, "y always-true", [this] { return now; }};
};

TEST_F(ProgressLine, ShortCheckWritesNothing) {
    for (long explored = 1; explored <= 1000; ++explored) {
        line.update(explored, 3);
    }
    now += progress_line::first_after / 2;
    line.update(1001, 3);
    line.finish();
    EXPECT_EQ(out.str(), "");
}

TEST_F(ProgressLine, LongCheckRewritesOneLineAtMostPerInterval) {
    now += progress_line::first_after;
    line.update(40, 7);
    EXPECT_EQ(out.str(), "\ry always-true: 40 explored, 7 queued, 0.5 s\033[K");

    out.str("");
    now += progress_line::interval / 2;
    line.update(41, 6);
    EXPECT_EQ(out.str(), "");

    now += progress_line::interval / 2;
    line.update(42, 5);
    EXPECT_EQ(out.str(), "\ry always-true: 42 explored, 5 queued, 0.8 s\033[K");

    out.str("");
    line.finish();
    EXPECT_EQ(out.str(), "\r\033[K");
    out.str("");
    line.finish();
    EXPECT_EQ(out.str(), "");
}

} // namespace
