// The JSON form of a job's answers.
#include "cli/job_results.h"

#include "cli/json.h"

namespace {
// Zero is a real count and is printed as such: 0 gives "0", while a negative value such as -1
// gives null.
std::string number_or_null(int value) {
    return value >= 0 ? std::to_string(value) : "null";
}
} // namespace

std::string job_json_line(const job_description& job, const job_verdict& verdict) {
    // Task, property, source, verdict, detail, engine and vcd pass through json_string, which adds
    // their quotes. The mode and kind names are placed between literal quotes unescaped, so they
    // must never contain a quote, backslash or control character.
    return "{\"task\": " + (job.task.empty() ? std::string("null") : json_string(job.task)) +
           ", \"mode\": \"" + job_mode_name(job.mode) +
           "\", \"property\": " + json_string(verdict.property.name) + ", \"kind\": \"" +
           property_kind_name(verdict.property.kind) +
           "\", \"source\": " + json_string(verdict.property.source) +
           ", \"verdict\": " + json_string(verdict.verdict) +
           (verdict.verdict == "UNKNOWN" ? ", \"stopped\": " + json_string(verdict.detail)
                                         : std::string()) +
           ", \"engine\": " + json_string(verdict.engine) +
           ", \"trace_steps\": " + number_or_null(verdict.trace_steps) +
           ", \"bounded\": " + number_or_null(verdict.bounded) +
           ", \"appended\": " + std::to_string(verdict.appended) +
           ", \"vcd\": " + (verdict.vcd.empty() ? std::string("null") : json_string(verdict.vcd)) +
           "}";
}

job_report json_report(std::ostream& out, std::ostream& err) {
    job_report report;
    // Both callbacks hold their stream by reference and run after this function returns, so the
    // two streams must outlive the report. std::endl flushes each line, so a reader of the pipe
    // sees a result as soon as it is written.
    report.property = [&out](const job_description& job, const job_verdict& verdict) {
        out << job_json_line(job, verdict) << std::endl;
    };
    report.done = [&err](const job_description& job, const std::string& status) {
        err << (job.task.empty() ? "" : "task " + job.task + ": ") << "DONE (" << status << ")"
            << std::endl;
    };
    return report;
}
