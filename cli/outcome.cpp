#include "cli/outcome.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "cli/json.h"

namespace {

bool reports_states(check_kind check) {
    return check != check_kind::backward_always_false;
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// A message of several lines on one line: each run of white space becomes one space.
std::string on_one_line(const std::string& message) {
    std::string line;
    for (char c : message) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            if (!line.empty() && line.back() != ' ') {
                line += ' ';
            }
        } else {
            line += c;
        }
    }
    if (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

} // namespace

std::string result_line(const check_outcome& outcome, std::size_t output_width) {
    const std::size_t check_width = check_name(check_kind::backward_always_false).size();
    const std::size_t verdict_width = std::string("NOT VERIFIED").size();
    std::string line = outcome.output;
    line.append(output_width > line.size() ? output_width - line.size() : 0, ' ');
    std::string check = check_name(outcome.check);
    check.append(check_width - check.size(), ' ');
    std::string verdict = !outcome.stopped.empty() ? "STOPPED"
                          : outcome.verified       ? "VERIFIED"
                                                   : "NOT VERIFIED";
    verdict.append(verdict_width - verdict.size(), ' ');
    line += "  " + check + "  " + verdict + "  findings " + std::to_string(outcome.findings) +
            "  states " +
            (reports_states(outcome.check) ? std::to_string(outcome.states) : std::string("-")) +
            "  " + seconds_text(outcome.seconds) + " s";
    if (!outcome.stopped.empty()) {
        line += "  " + on_one_line(outcome.stopped);
    }
    return line;
}

std::string json_line(const check_outcome& outcome) {
    std::string verified = outcome.verified ? "true" : "false";
    if (!outcome.stopped.empty()) {
        verified = "null, \"stopped\": " + json_string(outcome.stopped);
    }
    return "{\"output\": " + json_string(outcome.output) + ", \"check\": \"" +
           check_name(outcome.check) + "\", \"verified\": " + verified +
           ", \"findings\": " + std::to_string(outcome.findings) + ", \"states\": " +
           (reports_states(outcome.check) ? std::to_string(outcome.states) : "null") +
           ", \"seconds\": " + seconds_text(outcome.seconds) +
           ", \"report\": " + json_string(outcome.report) + "}";
}

std::string report_file(const std::string& dir, const std::string& output, check_kind check) {
    std::string name;
    for (char c : output) {
        unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || c == '_' || c == '@' || c == '-' || c == '.') {
            name += c;
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            name += escape;
        }
    }
    name += "." + check_name(check) + ".rst";
    return (std::filesystem::path(dir) / name).string();
}

int exit_status(const std::vector<check_outcome>& outcomes) {
    int status = 0;
    for (const check_outcome& outcome : outcomes) {
        if (!outcome.stopped.empty()) {
            return 1;
        }
        if (!outcome.verified) {
            status = 3;
        }
    }
    return status;
}
