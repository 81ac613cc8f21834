// Grouping of indexed bit names into buses: bits gathered by base name, sorted by index, cut
// where an index is missing or repeated.
#include "proof/bus_grouping.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

struct indexed_bit {
    long index;
    std::size_t position;
};

// The base and index of `base[index]`, when the index is a decimal number written as yosys
// writes one (no sign but a minus, no leading zero), so that `bit_name` gives the name back.
std::optional<std::pair<std::string, long>> split_index(const std::string& name) {
    if (name.size() < 4 || name.back() != ']') {
        return std::nullopt;
    }
    const std::size_t open = name.rfind('[');
    if (open == std::string::npos || open == 0) {
        return std::nullopt;
    }
    std::string digits = name.substr(open + 1, name.size() - open - 2);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) {
        digits.erase(0, 1);
    }
    // Nine digits at most: the index and its neighbours stay within a long.
    if (digits.empty() || digits.size() > 9 || (digits[0] == '0' && digits.size() > 1) ||
        (negative && digits == "0") ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const long index = std::stol(digits);
    return std::make_pair(name.substr(0, open), negative ? -index : index);
}

signal_group lone_bit(const std::string& name, std::size_t position) {
    signal_group group;
    group.name = name;
    group.bits = {position};
    return group;
}

} // namespace

std::string signal_group::shown_name() const {
    return bus ? name + "[" + std::to_string(high) + ":" + std::to_string(low) + "]" : name;
}

std::string bit_name(const std::string& base, long index) {
    return base + "[" + std::to_string(index) + "]";
}

std::vector<signal_group> grouped_bits(const std::vector<std::string>& names) {
    // Each group with the position of its first bit, to be put back in the list's order.
    std::vector<std::pair<std::size_t, signal_group>> placed;
    std::map<std::string, std::vector<indexed_bit>> by_base;
    for (std::size_t position = 0; position < names.size(); ++position) {
        if (const auto split = split_index(names[position])) {
            by_base[split->first].push_back({split->second, position});
        } else {
            placed.emplace_back(position, lone_bit(names[position], position));
        }
    }
    for (auto& named_bits : by_base) {
        const std::string& base = named_bits.first;
        std::vector<indexed_bit>& bits = named_bits.second;
        std::stable_sort(bits.begin(), bits.end(), [](const indexed_bit& a, const indexed_bit& b) {
            return a.index < b.index;
        });
        std::size_t start = 0;
        for (std::size_t end = 1; end <= bits.size(); ++end) {
            if (end < bits.size() && bits[end].index == bits[end - 1].index + 1) {
                continue;
            }
            // bits[start, end) is one run of consecutive indices.
            std::size_t first = bits[start].position;
            if (end - start == 1) {
                placed.emplace_back(first, lone_bit(names[first], first));
            } else {
                signal_group group;
                group.name = base;
                group.high = bits[end - 1].index;
                group.low = bits[start].index;
                group.bus = true;
                for (std::size_t k = end; k-- > start;) {
                    group.bits.push_back(bits[k].position);
                    first = std::min(first, bits[k].position);
                }
                placed.emplace_back(first, std::move(group));
            }
            start = end;
        }
    }
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<signal_group> groups(placed.size());
    std::transform(placed.begin(), placed.end(), groups.begin(),
                   [](auto& entry) { return std::move(entry.second); });
    return groups;
}
