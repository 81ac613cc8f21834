/*
 * Drives the checker through the shell and turns what it writes into values that tests can
 * compare. SetUp empties and refills a folder for the current test; run changes into it, so
 * relative paths in the arguments start there, and reads both captured streams back from it. Runs
 * of one test share that folder: files of earlier runs stay, while out.txt and err.txt are
 * overwritten.
 */
#include "command_fixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) {
        // A single-quoted shell word cannot hold a quote, so each one closes the word, adds an
        // escaped quote and opens it again: a'b becomes 'a'\''b'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

} // namespace

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void CheckCommand::SetUp() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::current_path() / "command_runs" /
          (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(fs::path(TRELVANE_SOURCE_DIR) / "examples")) {
        fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive);
    }
}

command_result CheckCommand::run(const std::vector<std::string>& arguments,
                                 const std::string& environment) {
    // The environment text stays unquoted so that the shell reads NAME=value as an assignment for
    // this command; in quotes it would be taken for a program name.
    std::string command =
        "cd " + quoted(dir.string()) + " && " + environment + " " + quoted(TRELVANE_CHECK_BINARY);
    for (const std::string& argument : arguments) {
        command += " " + quoted(argument);
    }
    command += " >out.txt 2>err.txt </dev/null";
    int raw = std::system(command.c_str());
    command_result result;
    // Anything but a normal exit becomes -1, which no exit code from 0 to 255 can equal.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = read_file(dir / "out.txt");
    result.err = read_file(dir / "err.txt");
    return result;
}

std::string without_times(const std::string& out) {
    static const std::regex readable(R"(\d+\.\d{3} s\b)");
    static const std::regex json(R"("seconds": \d+\.\d{3})");
    return std::regex_replace(std::regex_replace(out, readable, "T s"), json, "\"seconds\": T");
}

std::map<std::string, std::string> verdicts(const std::string& out) {
    static const std::regex key(
        R"re(^\{"output": "([^"]*)", "check": "([a-z-]+)", (?:"kind": "[a-z]+", "source": "[^"]*", )?(?:"method": "[a-z0-9]+", )?(?:"reset": "[^"]*", "reset_cycles": [0-9]+, "hold_reset_inactive": [a-z]+, )?"verified": (true|false|null))re");
    std::map<std::string, std::string> found;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_search(line, match, key)) {
            // A later line with the same output and check replaces the earlier one, so the map
            // does not show duplicates.
            found[match[1].str() + " " + match[2].str()] = match[3];
        }
    }
    return found;
}

std::string parity_model() {
    std::ostringstream text;
    text << ".model parity\n.inputs";
    for (int k = 0; k < 40; ++k) {
        text << " i" << k;
    }
    text << "\n.outputs parity\n.names i0 x0\n1 1\n";
    for (int k = 1; k < 40; ++k) {
        text << ".names x" << k - 1 << " i" << k << " x" << k << "\n10 1\n01 1\n";
    }
    text << ".names x39 parity\n1 1\n.end\n";
    return text.str();
}

bool lines_from_either(const std::string& out, const std::string& a, const std::string& b) {
    std::istringstream given(out);
    std::istringstream first(a);
    std::istringstream second(b);
    std::string line;
    std::string line_a;
    std::string line_b;
    // The loop ends with the shorter of the two references, and the final read then demands that
    // the given text ends there too. With a = "x, y" and b = "x, z" as lines, both "x, y" and "x,
    // z" pass, while "x" alone fails.
    while (std::getline(first, line_a) && std::getline(second, line_b)) {
        if (!std::getline(given, line) || (line != line_a && line != line_b)) {
            return false;
        }
    }
    return !std::getline(given, line);
}
