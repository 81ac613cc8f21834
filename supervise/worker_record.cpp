/*
 * Turns a worker record into one line of text and back, so that it can cross a pipe. A line is a
 * kind letter followed by tab-separated KEY=VALUE fields; free texts are escaped, so a tab or line
 * end inside them cannot split it. The reader looks fields up by name, so their order is free, but
 * the keys and letters written by encode_record() must match those decode_record() asks for. A
 * line with a required field absent or malformed gives no record at all, rather than one filled in
 * part.
 */
#include "supervise/worker_record.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// The backslash is escaped too: otherwise a text holding a backslash followed by the letter n
// would come back as a line end.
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

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // Any character other than n and t stands for itself, which is how a doubled backslash
        // becomes a single one.
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

// True only when the entire text is a number: "12x" fails, though value is then already 12, so
// callers must use it only after true. The empty text is refused first, because strtol would stop
// at its end and pass it as 0.
bool whole(const std::string& text, long& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

// The free start as lines "NAME=0" or "NAME=1": a name holds anything but a line end.
std::string free_start_text(const check_outcome& o) {
    std::string text;
    for (const auto& [name, value] : o.free_start) {
        text += name + (value ? "=1\n" : "=0\n");
    }
    return text;
}

bool read_free_start(const std::string& text, check_outcome& o) {
    std::size_t start = 0;
    // The value is looked for from the line end backwards, so a name may hold '=' itself: in
    // "a=b=1" the last two characters are "=1" and the name is "a=b". The test against start + 2
    // keeps these looks back within the current line.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos || end < start + 2 || text[end - 2] != '=' ||
            (text[end - 1] != '0' && text[end - 1] != '1')) {
            return false;
        }
        o.free_start.emplace_back(text.substr(start, end - 2 - start), text[end - 1] == '1');
        start = end + 1;
    }
    return true;
}

// decode_record() switches on the same letters; a new kind needs a case in both.
const char* kind_letter(worker_record::kind type) {
    switch (type) {
    case worker_record::kind::started:
        return "S";
    case worker_record::kind::progress:
        return "P";
    case worker_record::kind::finished:
        return "F";
    case worker_record::kind::message:
        return "M";
    }
    return "?";
}

} // namespace

std::string encode_record(const worker_record& record) {
    const check_outcome& o = record.outcome;
    std::ostringstream line;
    line << kind_letter(record.type) << "\ttask=" << record.task;
    if (record.type == worker_record::kind::progress) {
        line << "\texplored=" << record.explored << "\tqueued=" << record.queued
             << "\tfindings=" << o.findings << "\tstates=" << o.states;
    } else if (record.type == worker_record::kind::finished) {
        // Six decimals in fixed notation, to the microsecond, independent of the precision set on
        // the stream.
        char seconds[40];
        std::snprintf(seconds, sizeof seconds, "%.6f", o.seconds);
        line << "\tverified=" << (o.verified ? 1 : 0) << "\tfindings=" << o.findings
             << "\tstates=" << o.states << "\tseconds=" << seconds
             << "\tinternal_error=" << (o.internal_error ? 1 : 0)
             << "\tno_value=" << (o.no_value ? 1 : 0) << "\tbounded=" << o.bounded
             << "\ttrace_steps=" << o.trace_steps << "\tframes=" << o.frames
             << "\tinvariant_clauses=" << o.invariant_clauses << "\tmethod=" << escaped(o.method)
             << "\tstopped=" << escaped(o.stopped)
             << "\tfree_start=" << escaped(free_start_text(o));
        // A negative status means that no process end was asked for; the field is then left out
        // and the reader keeps its default.
        if (o.end_status >= 0) {
            line << "\tend_status=" << o.end_status;
        }
    } else if (record.type == worker_record::kind::message) {
        line << "\ttext=" << escaped(record.text);
    }
    // The reader wants the line without this end: with it, the last number of a started record
    // would not pass whole().
    line << '\n';
    return line.str();
}

std::optional<worker_record> decode_record(const std::string& line) {
    if (line.size() < 2 || line[1] != '\t') {
        return std::nullopt;
    }
    worker_record record;
    switch (line[0]) {
    case 'S':
        record.type = worker_record::kind::started;
        break;
    case 'P':
        record.type = worker_record::kind::progress;
        break;
    case 'F':
        record.type = worker_record::kind::finished;
        break;
    case 'M':
        record.type = worker_record::kind::message;
        break;
    default:
        return std::nullopt;
    }
    std::map<std::string, std::string> fields;
    std::size_t start = 2;
    // With <= a tab at the end of the line yields one more, empty field, which has no '=' and so
    // rejects the line.
    while (start <= line.size()) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            tab = line.size();
        }
        const std::string field = line.substr(start, tab - start);
        const std::size_t equals = field.find('=');
        if (equals == std::string::npos) {
            return std::nullopt;
        }
        // Only the first '=' splits the field, so values may contain more of them. If a key comes
        // twice, the last value counts.
        fields[field.substr(0, equals)] = field.substr(equals + 1);
        start = tab + 1;
    }
    check_outcome& o = record.outcome;
    long number = 0;
    // Leaves the figure in number, which the next call overwrites, so each one must be stored
    // before another is read.
    auto read = [&fields, &number](const char* key) {
        auto found = fields.find(key);
        return found != fields.end() && whole(found->second, number);
    };
    if (!read("task")) {
        return std::nullopt;
    }
    record.task = static_cast<int>(number);
    if (record.type == worker_record::kind::started) {
        return record;
    }
    if (record.type == worker_record::kind::message) {
        if (fields.count("text") == 0) {
            return std::nullopt;
        }
        record.text = unescaped(fields["text"]);
        return record;
    }
    // Progress and finished records both carry these two figures, so they are read before the
    // kinds part.
    if (!read("findings")) {
        return std::nullopt;
    }
    o.findings = static_cast<int>(number);
    if (!read("states")) {
        return std::nullopt;
    }
    o.states = number;
    if (record.type == worker_record::kind::progress) {
        if (!read("explored")) {
            return std::nullopt;
        }
        record.explored = number;
        if (!read("queued")) {
            return std::nullopt;
        }
        record.queued = static_cast<std::size_t>(number);
        return record;
    }
    const std::pair<const char*, int*> figures[] = {{"bounded", &o.bounded},
                                                    {"trace_steps", &o.trace_steps},
                                                    {"frames", &o.frames},
                                                    {"invariant_clauses", &o.invariant_clauses}};
    for (const auto& [key, target] : figures) {
        if (!read(key)) {
            return std::nullopt;
        }
        *target = static_cast<int>(number);
    }
    if (!read("verified")) {
        return std::nullopt;
    }
    o.verified = number != 0;
    if (!read("internal_error")) {
        return std::nullopt;
    }
    o.internal_error = number != 0;
    if (!read("no_value")) {
        return std::nullopt;
    }
    o.no_value = number != 0;
    // Presence is tested first because fields[...] would silently add an empty text for a key that
    // is absent.
    if (fields.count("seconds") == 0 || fields.count("method") == 0 ||
        fields.count("stopped") == 0) {
        return std::nullopt;
    }
    o.seconds = std::strtod(fields["seconds"].c_str(), nullptr);
    o.method = unescaped(fields["method"]);
    o.stopped = unescaped(fields["stopped"]);
    // A line without free_start is accepted and gives no entries, since the empty text reads as an
    // empty list.
    if (!read_free_start(unescaped(fields["free_start"]), o)) {
        return std::nullopt;
    }
    // Absent is fine, but a status that is present and not a number rejects the record.
    if (fields.count("end_status") != 0) {
        if (!read("end_status")) {
            return std::nullopt;
        }
        o.end_status = static_cast<int>(number);
    }
    return record;
}
