// Splitting standard BLIF text into logical lines of words.
#include "standard_blif/text_lines.h"

#include <algorithm>

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// The words of one physical line, without its comment. Returns whether the line ends in a
// continuation backslash, which is then not a word of its own.
bool add_words(const std::string& text, std::size_t begin, std::size_t end, int number,
               blif_line& line) {
    end = static_cast<std::size_t>(std::find(text.begin() + static_cast<long>(begin),
                                             text.begin() + static_cast<long>(end), '#') -
                                   text.begin());
    std::size_t last = end;
    while (last > begin && is_blank(text[last - 1]))
        --last;
    const bool continued = last > begin && text[last - 1] == '\\';
    if (continued)
        --last;
    std::size_t i = begin;
    while (i < last) {
        while (i < last && is_blank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < last && !is_blank(text[i]))
            ++i;
        if (i > start)
            line.push_back({text.substr(start, i - start), number});
    }
    return continued;
}

} // namespace

std::vector<blif_line> split_blif_lines(const std::string& text) {
    std::vector<blif_line> lines;
    blif_line current;
    int number = 0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        ++number;
        const bool continued = add_words(text, begin, end, number, current);
        if (!continued && !current.empty()) {
            lines.push_back(std::move(current));
            current.clear();
        }
        begin = end + 1;
    }
    if (!current.empty())
        lines.push_back(std::move(current));
    return lines;
}
