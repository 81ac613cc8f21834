/*
 * Checks that ending the process gives the requested status, using child processes for real exits
 * and a hook for an end that is intercepted.
 */
#include "base/process.h"

#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>

namespace {

TEST(EndProcess, EndsWithTheGivenStatusAfterFlushingTheStreams) {
    EXPECT_EXIT(
        {
            std::cerr << "last words";
            end_process(2);
        },
        testing::ExitedWithCode(2), "^last words$");
    EXPECT_EXIT(end_process(0), testing::ExitedWithCode(0), "");
}

struct observed_end {
    int status;
};

TEST(EndProcess, HookSeesTheStatusAndCanKeepTheProcess) {
    // Throwing is how the hook gets out of end_process() without ending the process; the exception
    // carries the status to the catch below.
    auto previous = set_process_end_hook([](int status) { throw observed_end{status}; });
    try {
        end_process(1);
        FAIL() << "end_process returned";
    } catch (const observed_end& end) {
        EXPECT_EQ(end.status, 1);
    }
    set_process_end_hook(previous);
}

} // namespace
