/*
 * Turns a finished check_outcome into a padded text line or a JSON object, builds the path of its
 * report and folds a list of outcomes into one exit status. The functions share no state and can
 * be called in any order. Both line formats rank the verdict the same way: a non-empty stopped
 * text wins over a bound, and a bound wins over the verified flag. A negative figure or an empty
 * text in the outcome means that the part does not apply.
 */
#include "cli/outcome.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "cli/json.h"

namespace {

// The backward check has no state count to show, so the text line puts '-' in its place and the
// JSON line null.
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
        // The cast matters: std::isspace is undefined for negative values, which bytes above 127
        // have where char is signed.
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            // A space goes in only after a character that is not one, so leading white space
            // vanishes and "a\n\n  b" becomes "a b".
            if (!line.empty() && line.back() != ' ') {
                line += ' ';
            }
        } else {
            line += c;
        }
    }
    // The loop leaves at most one space at the end, so one pop_back is enough.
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
    // The subtraction is unsigned and has no guard: it relies on no check name being longer than
    // that of backward_always_false.
    check.append(check_width - check.size(), ' ');
    std::string verdict = !outcome.stopped.empty() ? "STOPPED"
                          : outcome.bounded >= 0
                              ? "NO COUNTEREXAMPLE UP TO " + std::to_string(outcome.bounded)
                          : outcome.verified ? "VERIFIED"
                                             : "NOT VERIFIED";
    // The text for a bound is longer than the 12 characters of this column, so it gets no padding
    // and moves the rest of its line to the right.
    verdict.append(verdict_width > verdict.size() ? verdict_width - verdict.size() : 0, ' ');
    line += "  " + check + "  " + verdict;
    if (!outcome.method.empty()) {
        line += "  " + outcome.method;
    }
    if (!outcome.kind.empty()) {
        line += "  " + outcome.kind + " " + outcome.source;
    }
    if (outcome.no_value) {
        line += "  no value";
    }
    // One group of figures at most is written, the trace first. An outcome that names a method but
    // has no trace, invariant or state count gets none.
    if (outcome.trace_steps >= 0) {
        line += "  trace " + std::to_string(outcome.trace_steps) + " steps";
    } else if (outcome.invariant_clauses >= 0) {
        line += "  invariant " + std::to_string(outcome.invariant_clauses) + " clauses  frames " +
                std::to_string(outcome.frames);
    } else if (outcome.states >= 0 || outcome.method.empty()) {
        line +=
            "  findings " + std::to_string(outcome.findings) + "  states " +
            (reports_states(outcome.check) && outcome.states >= 0 ? std::to_string(outcome.states)
                                                                  : std::string("-"));
    }
    line += "  " + seconds_text(outcome.seconds) + " s";
    if (!outcome.stopped.empty()) {
        line += "  " + on_one_line(outcome.stopped);
    }
    return line;
}

std::string json_line(const check_outcome& outcome) {
    std::string line = "{\"output\": " + json_string(outcome.output) + ", \"check\": \"" +
                       check_name(outcome.check) + "\"";
    if (!outcome.kind.empty()) {
        line += ", \"kind\": " + json_string(outcome.kind) +
                ", \"source\": " + json_string(outcome.source);
    }
    if (!outcome.method.empty()) {
        line += ", \"method\": " + json_string(outcome.method);
    }
    if (!outcome.reset.empty()) {
        line += ", \"reset\": " + json_string(outcome.reset) +
                ", \"reset_cycles\": " + std::to_string(outcome.reset_cycles) +
                ", \"hold_reset_inactive\": " + (outcome.hold_reset_inactive ? "true" : "false");
    }
    line += ", \"verified\": ";
    if (!outcome.stopped.empty()) {
        line += "null, \"stopped\": " + json_string(outcome.stopped);
    } else if (outcome.bounded >= 0) {
        line += "null, \"bounded\": " + std::to_string(outcome.bounded);
    } else {
        line += outcome.verified ? "true" : "false";
    }
    if (outcome.no_value) {
        line += ", \"no_value\": true";
    }
    line += ", \"findings\": " + std::to_string(outcome.findings) + ", \"states\": " +
            (reports_states(outcome.check) && outcome.states >= 0 ? std::to_string(outcome.states)
                                                                  : "null");
    // Zero is a real figure and is written; a negative one leaves its key out.
    const std::pair<const char*, int> figures[] = {
        {"trace_steps", outcome.trace_steps},
        {"frames", outcome.frames},
        {"invariant_clauses", outcome.invariant_clauses}};
    for (const auto& [key, value] : figures) {
        if (value >= 0) {
            line += std::string(", \"") + key + "\": " + std::to_string(value);
        }
    }
    if (!outcome.free_start.empty()) {
        // Empty before the first entry only, so the object has no stray comma.
        const char* separator = "";
        line += ", \"free_start\": {";
        for (const auto& [name, value] : outcome.free_start) {
            line += separator + json_string(name) + (value ? ": 1" : ": 0");
            separator = ", ";
        }
        line += "}";
    }
    return line + ", \"seconds\": " + seconds_text(outcome.seconds) +
           ", \"report\": " + json_string(outcome.report) + "}";
}

std::string report_file(const std::string& dir, const std::string& output, check_kind check) {
    std::string name;
    for (char c : output) {
        // Without the unsigned byte, 0xC3 could reach %02X as a negative number and print as
        // FFFFFFC3, cut to fit the array.
        unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || c == '_' || c == '@' || c == '-' || c == '.') {
            name += c;
        } else {
            // Room for '%', two hex digits and the final zero: '/' becomes %2F. As '%' is escaped
            // too, two different names cannot give the same file.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            name += escape;
        }
    }
    name += "." + check_name(check) + ".rst";
    return (std::filesystem::path(dir) / name).string();
}

int exit_status(const std::vector<check_outcome>& outcomes) {
    // 1 replaces 3 but 3 replaces only 0, so the order of the outcomes does not matter: not
    // verified then stopped gives 1, and so does the reverse. An internal error ends the loop at
    // once, and an empty list gives 0.
    int status = 0;
    for (const check_outcome& outcome : outcomes) {
        if (outcome.internal_error) {
            return 70;
        }
        if (!outcome.stopped.empty() || outcome.bounded >= 0) {
            status = 1;
        } else if (!outcome.verified && status == 0) {
            status = 3;
        }
    }
    return status;
}
