// Runs the built trelvane-check in a folder of its own per test, holding copies of the
// bundled examples, and reads what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& text);

struct command_result {
    int status = -1;
    std::string out;
    std::string err;
};

class CheckCommand : public testing::Test {
protected:
    void SetUp() override;

    // Runs the command with the arguments; `environment` is put before it as it is, e.g.
    // "TRELVANE_MAX_MEMORY=1G".
    command_result run(const std::vector<std::string>& arguments,
                       const std::string& environment = "");

    std::filesystem::path dir;
};

// The output with every "<digits>.<3 digits> s" and every "seconds": figure made "T", so
// that two runs compare equal.
std::string without_times(const std::string& out);
