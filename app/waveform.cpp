/*
 * Turns the text of a Value Change Dump into rows of one character per step and prepares them for
 * display. read_vcd splits vectors into single bits and repeats each bit's current value for every
 * step until the next time stamp. arranged then sorts the rows and gives them their roles, which
 * grouped needs to gather bits into buses within one role. hexadecimal_value reads such a bus back
 * as a number at one step. Signals are passed between these functions as row numbers, valid only
 * for the waveform they came from.
 */
#include "app/waveform.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// The bits of a variable of that width: the name itself for one bit; for a vector, the bits
// of its range `name[left:right]` from left to right, or `name[width-1]` down to `name[0]`
// when it gives none.
std::vector<std::string> bit_names(const std::string& name, long width) {
    // A width that atol could not read arrives as 0 and counts as one bit.
    if (width <= 1) {
        return {name};
    }
    std::string base = name;
    long left = width - 1;
    long right = 0;
    // Searching from the end keeps earlier indices in the base: mem[2][7:0] has the base mem[2].
    const std::size_t open = name.rfind('[');
    const std::size_t colon = name.rfind(':');
    if (open != std::string::npos && open > 0 && colon > open && name.back() == ']') {
        char* end_left = nullptr;
        char* end_right = nullptr;
        const long first = std::strtol(name.c_str() + open + 1, &end_left, 10);
        const long last = std::strtol(name.c_str() + colon + 1, &end_right, 10);
        // The range counts only if both numbers fill their places and span the width: data[3:0]
        // with width 4 gives left 3 and right 0. With width 8 it does not fit, so the whole name
        // stays the base and the bits run from 7 to 0.
        if (end_left == name.c_str() + colon && end_right == name.c_str() + name.size() - 1 &&
            std::labs(first - last) + 1 == width) {
            base = name.substr(0, open);
            left = first;
            right = last;
        }
    }
    std::vector<std::string> bits;
    const long direction = left >= right ? -1 : 1;
    // The range includes both ends and may run either way, so the end is tested after the bit is
    // added.
    for (long index = left;; index += direction) {
        bits.push_back(bit_name(base, index));
        if (index == right) {
            break;
        }
    }
    return bits;
}

// Sets the bits, the highest first, from a value of the dump; a value shorter than the
// variable is extended on the left as the dump's format says (0 after a 1, else its first
// digit). Every digit but 0 and 1 is x.
void set_bits(std::vector<char>& current, const std::vector<std::size_t>& rows,
              const std::string& digits) {
    // An empty value or one with too many digits is passed over, and the bits keep what they had.
    if (digits.empty() || digits.size() > rows.size()) {
        return;
    }
    // For four bits, "10" has a padding of 2 and becomes 0010, while "x1" becomes xxx1.
    const char first = digits[0] == '1' ? '0' : digits[0];
    const std::size_t padding = rows.size() - digits.size();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const char digit = k < padding ? first : digits[k - padding];
        current[rows[k]] = digit == '0' || digit == '1' ? digit : 'x';
    }
}

} // namespace

int waveform::row_of(const std::string& name) const {
    for (std::size_t row = 0; row < names.size(); ++row) {
        if (names[row] == name) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

// Works line by line: a declaration, a time stamp or a value change is taken from a line of its
// own, and other lines are skipped. current holds the latest value of each row, x until the first
// change.
std::optional<waveform> read_vcd(const std::string& text) {
    waveform wave;
    std::map<std::string, std::vector<std::size_t>> rows_of_code; // the highest bit first
    std::vector<char> current;
    std::istringstream lines(text);
    std::string line;
    bool timed = false;
    long time = -1;
    // Every value of the step that ends at the time stamp `until`, for the steps up to it.
    auto close_steps = [&](long until) {
        // From #0 to #2 the loop runs for times 0 and 1, so a row at 1 gets "11". Before the first
        // stamp time is -1 and nothing is added.
        for (; time >= 0 && time < until; ++time) {
            for (std::size_t row = 0; row < current.size(); ++row) {
                wave.values[row] += current[row];
            }
        }
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind("$var", 0) == 0) {
            std::istringstream words(line);
            std::string var, type, width, code, name, word;
            words >> var >> type >> width >> code >> name;
            while (words >> word && word != "$end") {
                // A range written apart is joined without a blank, data [3:0] to data[3:0], so
                // that bit_names finds it.
                name += (word[0] == '[' ? "" : " ") + word;
            }
            for (const std::string& bit : bit_names(name, std::atol(width.c_str()))) {
                rows_of_code[code].push_back(wave.names.size());
                wave.names.push_back(bit);
                wave.roles.push_back(signal_role::state);
                wave.values.emplace_back();
                current.push_back('x');
            }
        } else if (!line.empty() && line[0] == '#') {
            char* end = nullptr;
            const long stamp = std::strtol(line.c_str() + 1, &end, 10);
            // A stamp with trailing text or one that goes back in time makes the whole dump
            // unreadable.
            if (*end != '\0' || stamp < time) {
                return std::nullopt;
            }
            // The steps must be closed before the changes after this stamp are read, or those
            // would alter steps already past.
            close_steps(stamp);
            time = stamp;
            timed = true;
        } else if (line.size() >= 2 && (line[0] == '0' || line[0] == '1' || line[0] == 'x' ||
                                        line[0] == 'X' || line[0] == 'z' || line[0] == 'Z')) {
            const auto found = rows_of_code.find(line.substr(1));
            if (found != rows_of_code.end()) {
                set_bits(current, found->second, line.substr(0, 1));
            }
        } else if (line.size() >= 2 && (line[0] == 'b' || line[0] == 'B')) {
            const std::size_t blank = line.find(' ');
            const auto found = blank == std::string::npos
                                   ? rows_of_code.end()
                                   : rows_of_code.find(line.substr(blank + 1));
            if (found != rows_of_code.end()) {
                // In "b101 !" the digits are 101 and the code is !.
                set_bits(current, found->second, line.substr(1, blank - 1));
            }
        }
    }
    if (wave.names.empty() || !timed) {
        return std::nullopt;
    }
    // The last stamp only ends the step before it: #0, #1, #2 make two steps, and changes after #2
    // appear in none.
    wave.steps = static_cast<std::size_t>(time);
    return wave;
}

waveform arranged(const waveform& wave, const std::string& checked,
                  const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
    auto among = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Rank 0: the checked output; 1: outputs; 2: inputs; 3: the rest.
    auto rank = [&](std::size_t row) {
        const std::string& name = wave.names[row];
        return name == checked ? 0 : among(outputs, name) ? 1 : among(inputs, name) ? 2 : 3;
    };
    waveform result;
    result.steps = wave.steps;
    // One pass per rank keeps the dump's order within each rank. The checked output has rank 0
    // even if it is among the outputs, so it is listed once.
    for (int group = 0; group < 4; ++group) {
        for (std::size_t row = 0; row < wave.names.size(); ++row) {
            if (rank(row) == group) {
                result.names.push_back(wave.names[row]);
                result.values.push_back(wave.values[row]);
                result.roles.push_back(group <= 1   ? signal_role::output
                                       : group == 2 ? signal_role::input
                                                    : signal_role::state);
            }
        }
    }
    return result;
}

std::vector<waveform_group> grouped(const waveform& wave) {
    std::vector<waveform_group> groups;
    for (const signal_role role : {signal_role::output, signal_role::input, signal_role::state}) {
        std::vector<std::size_t> signals;
        std::vector<std::string> names;
        for (std::size_t row = 0; row < wave.names.size(); ++row) {
            if (wave.roles[row] == role) {
                signals.push_back(row);
                names.push_back(wave.names[row]);
            }
        }
        for (signal_group& group : grouped_bits(names)) {
            // grouped_bits counts positions within the names of this role; they are turned back
            // into rows of the waveform. With inputs in rows 1 and 2, position 1 becomes row 2.
            std::transform(group.bits.begin(), group.bits.end(), group.bits.begin(),
                           [&signals](std::size_t position) { return signals[position]; });
            groups.push_back({std::move(group), role});
        }
    }
    return groups;
}

std::string hexadecimal_value(const waveform& wave, const signal_group& bus, std::size_t step) {
    const std::size_t width = bus.bits.size();
    std::string text;
    // The digits from the highest: the first holds what is left over the multiples of four.
    std::size_t k = 0;
    // Six bits give a first digit of (6 - 1) % 4 + 1 = 2 bits, then one of four: 101101 reads as
    // 10 and 1101, "2D". The bits have to be listed highest first. One x makes its whole digit x.
    for (std::size_t digit_width = (width - 1) % 4 + 1; k < width; digit_width = 4) {
        int digit = 0;
        bool known = true;
        for (std::size_t end = k + digit_width; k < end; ++k) {
            const char value = wave.values[bus.bits[k]][step];
            known = known && value != 'x';
            digit = 2 * digit + (value == '1' ? 1 : 0);
        }
        text += known ? "0123456789ABCDEF"[digit] : 'x';
    }
    return text;
}
