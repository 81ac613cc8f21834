// Layout of the check reports: header, path blocks and summary.
#include "check/report.h"

#include "base/process.h"

// Writes a check's report through one buffered stream: the constructor opens it and starts the
// clock, path blocks follow as findings come, and the summary closes with the elapsed time.
const char* const bad_cases_word = " BAD CASES... ";
const char* const good_cases_word = " GOOD CASES... ";

check_report::check_report(const std::string& file_name, const std::string& property,
                           const std::string& header_text)
    : buffer_(std::make_unique<char[]>(buffer_size)) {
    // The buffer must be handed over before the open, as a file stream may ignore one set later.
    file_.rdbuf()->pubsetbuf(buffer_.get(), buffer_size);
    file_.open(file_name, std::ios::out | std::ios::trunc);
    flush_at_process_end(file_);
    file_ << "CHECK PROPERTY: " << property << header_text << std::endl << std::endl;
    start_ = std::clock();
}

void check_report::write_path(int finding, const FSM_context& path) {
    file_ << "PATH: " << finding << '\n';
    // Sharing texts_ between the calls lets a function met in several findings be turned into text
    // once.
    path.print(file_, texts_);
    file_ << "\n-----------------------------------------------\n";
}

void check_report::write_summary(long states, int findings, const std::string& word) {
    // Whole seconds of process time, the remainder dropped.
    const long seconds = static_cast<long>((std::clock() - start_) / CLOCKS_PER_SEC);
    file_ << "EXPLORATION TERMINATED IN " << seconds << " SECONDS,"
          << " COVERING " << states << " REAL STATES:" << std::endl;
    file_ << "   ==> FINDING " << findings << word << std::endl;
}

check_report::~check_report() {
    // The registration refers to file_, so it is withdrawn before the members go. file_ is then
    // destroyed before buffer_, which is declared first, so its last flush still has its buffer.
    forget_at_process_end(file_);
}
