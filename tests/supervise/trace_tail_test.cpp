// Silenced traces: only the last lines are kept, and std::cerr comes back afterwards.
#include "supervise/trace_tail.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

// Completed lines are capped at kept_lines, and a last line with no line end yet comes on top of
// them.
TEST(TraceTail, KeepsOnlyTheLastLines) {
    trace_tail tail;
    std::ostream out(&tail);
    for (int i = 1; i <= 25; ++i) {
        out << "line " << i << '\n';
    }
    out << "unfinished";
    std::string expected;
    // The first number still kept: with kept_lines at 10 this would start at 16, and 16 to 25 are
    // ten lines. It holds only while kept_lines is at most 25.
    for (std::size_t i = 26 - trace_tail::kept_lines; i <= 25; ++i) {
        expected += "line " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(tail.text(), expected + "unfinished");
}

TEST(TraceTail, CutsVeryLongLines) {
    trace_tail tail;
    std::ostream out(&tail);
    // Text past kept_columns is dropped, but the line end after it still counts, so the next line
    // starts afresh and stays whole.
    out << std::string(3 * trace_tail::kept_columns, 'x') << "\nend\n";
    EXPECT_EQ(tail.text(), std::string(trace_tail::kept_columns, 'x') + "\nend\n");
}

TEST(CerrSilencer, HidesTracesUntilAskedAndRestoresTheStream) {
    std::ostringstream captured;
    // Redirected before the silencer exists, so that the buffer it saves and later puts back is
    // this one and the test can read it.
    std::streambuf* before = std::cerr.rdbuf(captured.rdbuf());
    {
        cerr_silencer silencer;
        EXPECT_EQ(silencer.original(), captured.rdbuf());
        std::cerr << "parsing terminated ..." << std::endl;
        std::cerr << "Too many next states! aborting ..." << std::endl;
        EXPECT_EQ(captured.str(), "");
        silencer.show_tail();
        EXPECT_EQ(captured.str(), "parsing terminated ...\nToo many next states! aborting ...\n");
    }
    std::cerr << "after";
    // Must come before captured is destroyed, or std::cerr would keep a pointer to a dead buffer.
    std::cerr.rdbuf(before);
    EXPECT_EQ(captured.str(), "parsing terminated ...\nToo many next states! aborting ...\nafter");
}

} // namespace
