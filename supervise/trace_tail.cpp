// Keeps the last lines written to std::cerr while it is silenced.
#include "supervise/trace_tail.h"

#include <algorithm>
#include <iostream>

std::string trace_tail::text() const {
    std::string out;
    for (const std::string& line : lines_) {
        out += line;
    }
    return out + current_;
}

std::string trace_tail::last_line() const {
    auto blank = [](const std::string& line) {
        return line.find_first_not_of(" \t\r\n") == std::string::npos;
    };
    if (!blank(current_)) {
        return current_;
    }
    auto last = std::find_if_not(lines_.rbegin(), lines_.rend(), blank);
    // put() ends each stored line with '\n', so dropping one character removes just that line end.
    return last == lines_.rend() ? "" : last->substr(0, last->size() - 1);
}

void trace_tail::clear() {
    lines_.clear();
    current_.clear();
}

// The class sets no put area, so a character written alone arrives here, while blocks go through
// xsputn().
trace_tail::int_type trace_tail::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        put(traits_type::to_char_type(c));
        if (pass_to_ != nullptr) {
            pass_to_->sputc(traits_type::to_char_type(c));
        }
    }
    // A call with eof stores nothing, and not_eof() turns it into another value, since returning
    // eof would tell the stream that the write failed.
    return traits_type::not_eof(c);
}

std::streamsize trace_tail::xsputn(const char* s, std::streamsize n) {
    for (std::streamsize i = 0; i < n; ++i) {
        put(s[i]);
    }
    if (pass_to_ != nullptr) {
        pass_to_->sputn(s, n);
    }
    return n;
}

int trace_tail::sync() {
    return pass_to_ != nullptr ? pass_to_->pubsync() : 0;
}

void trace_tail::put(char c) {
    if (c == '\n') {
        // The line end is added even to a line cut at kept_columns: 600 characters leave 500 and
        // '\n'. The eleventh finished line pushes out the first.
        lines_.push_back(current_ + '\n');
        current_.clear();
        if (lines_.size() > kept_lines) {
            lines_.pop_front();
        }
    } else if (current_.size() < kept_columns) {
        current_ += c;
    }
}

// original_ is declared before tail_, so it already holds the old buffer when tail_ is built from
// it.
cerr_silencer::cerr_silencer(bool pass_through)
    : original_(std::cerr.rdbuf()), tail_(pass_through ? original_ : nullptr) {
    std::cerr.rdbuf(&tail_);
}

cerr_silencer::~cerr_silencer() {
    std::cerr.rdbuf(original_);
}

void cerr_silencer::show_tail() {
    std::string text = tail_.text();
    original_->sputn(text.data(), static_cast<std::streamsize>(text.size()));
    original_->pubsync();
}

void cerr_silencer::forget_tail() {
    tail_.clear();
}
