// The report file of one check: the header, the numbered path blocks of the findings and
// the closing summary. Every line end flushes, so a report cut short by an abort keeps
// every completed line; a file that cannot be opened silences the report, not the check.
#pragma once

#include <ctime>
#include <fstream>
#include <string>

class FSM_context;

class check_report {
public:
    // Opens (truncates) the file, writes "CHECK PROPERTY: " + property + header_text and an
    // empty line, then reads the process clock as the start of the exploration.
    check_report(const std::string& file_name, const std::string& property,
                 const std::string& header_text);

    // The path block of finding number `finding`.
    void write_path(int finding, const FSM_context& path);
    // The timing line and the findings line; `word` is " BAD CASES... " or " GOOD CASES... ".
    void write_summary(long states, int findings, const std::string& word);

    // For checks that write lines of their own.
    std::ostream& stream() { return file_; }

private:
    std::ofstream file_;
    std::clock_t start_;
};

extern const char* const bad_cases_word;
extern const char* const good_cases_word;
