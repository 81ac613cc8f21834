// Fixture for tests that load a model file: a fresh newline mode, the file written under
// the test's own name, and the standard error stream captured during the load.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "blif/lexer.h"
#include "blif/load.h"
#include "blif_test_files.h"

// The progress lines of the two passes on the standard error stream.
inline const std::string preparsing = "preparsing file ...\n";
inline const std::string terminated = "parsing terminated ...\n";

class blif_load_fixture : public testing::Test {
protected:
    void SetUp() override { lex_blif_newline_mode = 0; }

    blif_load_result load(const std::string& text) {
        path = write_model_file(file_name(), text);
        testing::internal::CaptureStderr();
        blif_load_result result = load_blif_model(path);
        diagnostics = testing::internal::GetCapturedStderr();
        return result;
    }

    std::string path;
    std::string diagnostics;

private:
    static std::string file_name() {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".blif";
        for (char& c : name)
            if (c == '/')
                c = '_';
        return name;
    }
};

// A regular expression matching exactly `text`, for death tests.
inline std::string exactly(const std::string& text) {
    std::string pattern = "^";
    for (char c : text) {
        if (std::string(".[]{}()*+?^$|\\").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}
