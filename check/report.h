// The report file of one check: the header, the numbered path blocks of the findings and
// the closing summary. Path blocks go through a large buffer (a check may write millions
// of lines); the report is flushed by any end of the process while it is open, so a report
// cut short keeps every completed line. A file that cannot be opened silences the report,
// not the check.
#pragma once

#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "check/context.h"

class check_report {
public:
    // Opens (truncates) the file, writes "CHECK PROPERTY: " + property + header_text and an
    // empty line, then reads the process clock as the start of the exploration.
    check_report(const std::string& file_name, const std::string& property,
                 const std::string& header_text);
    ~check_report();
    check_report(const check_report&) = delete;
    check_report& operator=(const check_report&) = delete;

    // The path block of finding number `finding`.
    void write_path(int finding, const FSM_context& path);
    // The timing line and the findings line; `word` is " BAD CASES... " or " GOOD CASES... ".
    void write_summary(long states, int findings, const std::string& word);
    // For checks that write lines of their own.
    std::ostream& stream() { return file_; }

private:
    static constexpr std::size_t buffer_size = std::size_t{1} << 16;
    std::unique_ptr<char[]> buffer_; // given to the file before it opens
    std::ofstream file_;
    std::clock_t start_;
    path_texts texts_;
};

extern const char* const bad_cases_word;
extern const char* const good_cases_word;
