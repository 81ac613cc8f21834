/*
 * Turns worker records into single text lines and back. A line is a letter for the kind followed
 * by fields separated by tabs; encode_record and decode_record must agree on the order and number
 * of the fields. The one free text, the reason a check stopped, is escaped on the way out and
 * unescaped on the way in, so it can hold neither a separator nor a line end.
 */
#include "cli/worker_record.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// The backslash is escaped too; otherwise a text that already holds a backslash and an n would
// come back as a newline.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reads left to right and takes each pair at once, so an escaped backslash followed by n stays a
// backslash and an n. A lone backslash at the end is kept as it is.
std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

// Keeps empty fields: a line with n tabs gives n + 1 fields, and an empty line gives one empty
// field.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        // For the last field tab is npos, and the huge count makes substr take the rest of the
        // line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// True only if the number reaches the end of the text: "12" passes, "12x" and an empty field do
// not.
bool whole(const std::string& text, long& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

} // namespace

std::string encode_record(const worker_record& record) {
    std::ostringstream line;
    const check_outcome& o = record.outcome;
    switch (record.type) {
    case worker_record::kind::started:
        line << "S\t" << record.task;
        break;
    case worker_record::kind::progress:
        line << "P\t" << record.task << '\t' << record.explored << '\t' << record.queued << '\t'
             << o.findings << '\t' << o.states;
        break;
    case worker_record::kind::finished: {
        char seconds[40];
        std::snprintf(seconds, sizeof seconds, "%.6f", o.seconds);
        // A verified check of task 4 with 0 findings, 12 states and half a second gives F, 4, 1,
        // 0, 12, 0.500000 and an empty text, which still counts as the seventh field.
        line << "F\t" << record.task << '\t' << (o.verified ? 1 : 0) << '\t' << o.findings << '\t'
             << o.states << '\t' << seconds << '\t' << escaped(o.stopped);
        break;
    }
    }
    line << '\n';
    return line.str();
}

// Expects the line without its newline, which would make the last number of a started or progress
// record fail. A wrong letter, field count or number gives no record.
std::optional<worker_record> decode_record(const std::string& line) {
    const std::vector<std::string> fields = fields_of(line);
    worker_record record;
    long task = 0;
    if (fields.size() < 2 || fields[0].size() != 1 || !whole(fields[1], task)) {
        return std::nullopt;
    }
    record.task = static_cast<int>(task);
    check_outcome& o = record.outcome;
    long numbers[4] = {0, 0, 0, 0};
    switch (fields[0][0]) {
    case 'S':
        record.type = worker_record::kind::started;
        return fields.size() == 2 ? std::optional<worker_record>(record) : std::nullopt;
    case 'P':
        record.type = worker_record::kind::progress;
        if (fields.size() != 6) {
            return std::nullopt;
        }
        // Fields 2 to 5 are explored, queued, findings and states, in the order encode_record
        // writes them.
        for (int i = 0; i < 4; ++i) {
            if (!whole(fields[2 + i], numbers[i])) {
                return std::nullopt;
            }
        }
        record.explored = numbers[0];
        record.queued = static_cast<std::size_t>(numbers[1]);
        o.findings = static_cast<int>(numbers[2]);
        o.states = numbers[3];
        return record;
    case 'F':
        record.type = worker_record::kind::finished;
        if (fields.size() != 7) {
            return std::nullopt;
        }
        for (int i = 0; i < 3; ++i) {
            if (!whole(fields[2 + i], numbers[i])) {
                return std::nullopt;
            }
        }
        o.verified = numbers[0] != 0;
        o.findings = static_cast<int>(numbers[1]);
        o.states = numbers[2];
        o.seconds = std::strtod(fields[5].c_str(), nullptr);
        o.stopped = unescaped(fields[6]);
        return record;
    default:
        return std::nullopt;
    }
}
