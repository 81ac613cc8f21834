// Runs the built trelvane-check in a folder of its own per test, holding copies of the
// bundled examples, and reads what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../counter_model.h"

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
// Whether each line of `out` is the line of `a` or the line of `b` at its place, and
// there are as many: the lines of a race that either side may win, check by check.
bool lines_from_either(const std::string& out, const std::string& a, const std::string& b);

// "output check" -> the "verified" value of each JSON line: "true", "false" or "null".
std::map<std::string, std::string> verdicts(const std::string& out);

// `parity` reads 40 inputs through a chain of exclusive ors: the initial state has 2^40
// successor cases.
std::string parity_model();
