// Layout of the check reports: header, path blocks and summary.
#include "check/report.h"

#include "check/context.h"

const char* const bad_cases_word = " BAD CASES... ";
const char* const good_cases_word = " GOOD CASES... ";

check_report::check_report(const std::string& file_name, const std::string& property,
                           const std::string& header_text)
    : file_(file_name, std::ios::out | std::ios::trunc) {
    file_ << "CHECK PROPERTY: " << property << header_text << std::endl << std::endl;
    start_ = std::clock();
}

void check_report::write_path(int finding, const FSM_context& path) {
    file_ << "PATH: " << finding << std::endl;
    path.print(file_);
    file_ << std::endl;
    file_ << "-----------------------------------------------" << std::endl;
}

void check_report::write_summary(long states, int findings, const std::string& word) {
    // Whole seconds of process time, the remainder dropped.
    const long seconds = static_cast<long>((std::clock() - start_) / CLOCKS_PER_SEC);
    file_ << "EXPLORATION TERMINATED IN " << seconds << " SECONDS,"
          << " COVERING " << states << " REAL STATES:" << std::endl;
    file_ << "   ==> FINDING " << findings << word << std::endl;
}
