/*
 * Checks where a message goes: unchanged to an installed function, percent signs included, or to
 * the error stream with a line end added.
 */
#include "base/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Message, GoesToTheInstalledFunctionLiterally) {
    std::vector<std::string> shown;
    auto previous = set_message_function([&](const std::string& text) { shown.push_back(text); });
    fl_show_Smessages("100% done %s\n");
    // The installed function refers to the local vector, so it must be replaced before the test
    // returns.
    set_message_function(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "100% done %s\n");
}

TEST(Message, WithoutAFunctionGoesToTheErrorStream) {
    testing::internal::CaptureStderr();
    fl_show_Smessages("file not found!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "file not found!\n");
}

} // namespace
