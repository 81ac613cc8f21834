// The scanner's token set, walked without building tokens: comments, blanks, line feeds,
// backslashes, 0, 1, -, the six directives and identifiers are read; the rest is copied.
#include "load/scanner_subset.h"

#include <cstring>

namespace {

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '@';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the directive that starts at `at`, or 0.
std::size_t directive_length(const std::string& text, std::size_t at) {
    for (const char* directive : {".model", ".inputs", ".outputs", ".latch", ".names", ".end"}) {
        const std::size_t length = std::strlen(directive);
        if (text.compare(at, length, directive) == 0)
            return length;
    }
    return 0;
}

} // namespace

std::string characters_outside_scanner(const std::string& text) {
    std::string copied;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '#') {
            const std::size_t end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\\' || c == '0' || c == '1' ||
                   c == '-') {
            ++i;
        } else if (is_letter(c)) {
            while (i < text.size() && (is_letter(text[i]) || is_digit(text[i])))
                ++i;
        } else if (const std::size_t length = c == '.' ? directive_length(text, i) : 0) {
            i += length;
        } else {
            copied += c;
            ++i;
        }
    }
    return copied;
}
