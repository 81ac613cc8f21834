/*
 * Works out how many bytes of memory the process may use, and words that limit for messages. The
 * limit comes from an environment variable when it holds a valid size, otherwise from half of what
 * the machine and the control groups allow, up to a fixed cap. The system's figures are read from
 * text files under /proc and /sys, and a file that is absent or unreadable counts as no
 * information, not as an error. No state is kept between calls, so each call reads the system
 * afresh.
 */
#include "base/memory_ceiling.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr std::uint64_t kib = 1024;
constexpr std::uint64_t gib = kib * kib * kib;
constexpr std::uint64_t largest_default = 8 * gib;
// Control groups write "no limit" as a number close to 2^63.
constexpr std::uint64_t no_limit_from = std::uint64_t{1} << 60;

std::optional<std::uint64_t> read_number(const std::string& path) {
    std::ifstream in(path);
    std::string word;
    if (!(in >> word) || word.empty() ||
        word.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt; // absent, or "max"
    }
    // A number too large for 64 bits comes back from strtoull as the maximum value, so it too ends
    // up as "no limit".
    const std::uint64_t value = std::strtoull(word.c_str(), nullptr, 10);
    return value >= no_limit_from ? std::nullopt : std::optional<std::uint64_t>(value);
}

std::uint64_t machine_memory() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t value = 0;
    std::string unit;
    // The loop reads triples such as "MemTotal: 16384 kB" and stops at the first one that does not
    // parse; the page count from sysconf then takes over.
    while (in >> key >> value >> unit) {
        if (key == "MemTotal:") {
            return value * kib;
        }
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    // The last resort is 16 GiB, whose half is exactly the largest default.
    return pages > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(getpagesize())
                     : largest_default * 2;
}

// The tightest limit of the control group of this process and of the groups above it, for
// both versions of the control-group file system.
std::optional<std::uint64_t> control_group_limit() {
    std::optional<std::uint64_t> tightest;
    auto consider = [&tightest](const std::string& file) {
        if (std::optional<std::uint64_t> limit = read_number(file)) {
            tightest = tightest ? std::min(*tightest, *limit) : *limit;
        }
    };
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    // Each line reads "id:controllers:path". An empty controller list marks version 2, as in
    // "0::/a/b"; version 1 names its controllers, separated by commas.
    while (std::getline(in, line)) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            continue;
        }
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        std::string root;
        std::string file;
        if (controllers.empty()) {
            root = "/sys/fs/cgroup";
            file = "memory.max";
        } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
            root = "/sys/fs/cgroup/memory";
            file = "memory.limit_in_bytes";
        } else {
            continue;
        }
        // Walks up to the root, since a parent's limit binds its children too: "/a/b", then "/a",
        // then the empty path, which reads the file directly under root and ends the loop.
        while (true) {
            consider(root + path + (path.empty() || path.back() != '/' ? "/" : "") + file);
            const std::size_t slash = path.find_last_of('/');
            if (path.empty() || slash == std::string::npos) {
                break;
            }
            path.erase(slash);
        }
    }
    return tightest;
}

std::string with_one_decimal(double value) {
    std::ostringstream text;
    if (value == std::floor(value)) {
        text << static_cast<std::uint64_t>(value);
    } else {
        text.setf(std::ios::fixed);
        text.precision(1);
        text << value;
    }
    return text.str();
}

} // namespace

std::optional<std::uint64_t> parse_memory_size(const std::string& text) {
    std::size_t digits = 0;
    while (digits < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[digits])) != 0 || text[digits] == '.')) {
        ++digits;
    }
    const std::string number = text.substr(0, digits);
    // At most one character may follow the number, so "2GB" is refused, as are ".5G", "5." and the
    // empty text.
    if (number.empty() || number.front() == '.' || number.back() == '.' ||
        std::count(number.begin(), number.end(), '.') > 1 || digits + 1 < text.size()) {
        return std::nullopt;
    }
    std::uint64_t unit = 1;
    if (digits < text.size()) {
        switch (text[digits]) {
        case 'K':
            unit = kib;
            break;
        case 'M':
            unit = kib * kib;
            break;
        case 'G':
            unit = gib;
            break;
        default:
            return std::nullopt;
        }
    }
    const double value = std::strtod(number.c_str(), nullptr) * static_cast<double>(unit);
    // Written as a negation so that a NaN would be refused too; the bound keeps the conversion to
    // 64 bits in range. "1.5G" gives 1610612736.
    if (!(value < 1e18)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(value);
}

std::string memory_size_text(std::uint64_t bytes) {
    const char* const units[] = {"GiB", "MiB", "KiB"};
    std::uint64_t size = gib;
    for (const char* unit : units) {
        if (bytes >= size) {
            // Rounds to tenths after the unit is chosen, so one byte less than 1 GiB reads "1024
            // MiB".
            return with_one_decimal(std::round(static_cast<double>(bytes) * 10 / size) / 10) + " " +
                   unit;
        }
        size /= kib;
    }
    return std::to_string(bytes) + " bytes";
}

std::uint64_t default_memory_ceiling() {
    std::uint64_t allowed = machine_memory();
    if (std::optional<std::uint64_t> limit = control_group_limit()) {
        allowed = std::min(allowed, *limit);
    }
    // With 6 GiB of memory and a group limit of 4 GiB, this gives 2 GiB.
    return std::min(allowed / 2, largest_default);
}

// An unset variable gives the default with error left empty; an unreadable value, the empty text
// included, gives the default with error filled in. A result of 0 means no ceiling, so callers
// must test for it before comparing.
std::uint64_t memory_ceiling_from_environment(std::string& error) {
    error.clear();
    const char* value = std::getenv(memory_ceiling_variable);
    if (value == nullptr) {
        return default_memory_ceiling();
    }
    if (std::optional<std::uint64_t> size = parse_memory_size(value)) {
        return *size;
    }
    error = std::string("invalid ") + memory_ceiling_variable + " '" + value +
            "' (expected a size such as 512M or 2G, or 0 for none)";
    return default_memory_ceiling();
}

std::uint64_t resident_bytes(pid_t process) {
    std::ifstream statm("/proc/" + std::to_string(process) + "/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    // The second field of statm counts resident pages, not bytes. A process that has ended yields
    // 0.
    if (statm >> size >> resident) {
        return resident * static_cast<std::uint64_t>(getpagesize());
    }
    return 0;
}

std::string memory_ceiling_message(std::uint64_t ceiling, const std::string& how_to_raise) {
    return "memory ceiling of " + memory_size_text(ceiling) + " reached. Raise it with " +
           how_to_raise + " (0 for none).";
}
