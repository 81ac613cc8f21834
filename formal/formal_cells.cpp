// A pass over the lines of yosys's BLIF: a formal cell is a .subckt whose model starts with
// '$' and names one of the cells of yosys's formal library; its .cname and .attr lines follow.
#include "formal/formal_cells.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace {

const std::set<std::string> formal_types = {"$assert",   "$assume",    "$cover", "$anyconst",
                                            "$anyseq",   "$initstate", "$live",  "$fair",
                                            "$allconst", "$allseq",    "$equiv"};

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The value of `.attr src "..."`.
std::string quoted_value(const std::string& line) {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    if (open == std::string::npos || close <= open)
        return "";
    return line.substr(open + 1, close - open - 1);
}

// yosys names the registers of a statement "$formal$f.sv:6$2_EN", and those of its $past
// "$past$f.sv:6$3$0"; those of a statement clocked by $global_clock are its only latches
// without a clock. Returns the place, or "".
std::string formal_place(const std::string& latch_output) {
    for (const std::string prefix : {"$formal$", "$past$"}) {
        if (latch_output.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::size_t end = latch_output.find('$', prefix.size());
        return source_place(latch_output.substr(prefix.size(), end - prefix.size()));
    }
    return "";
}

void note_clock(const std::vector<std::string>& words, formal_blif& result) {
    // ".latch input output type control [init]"
    if (words.size() < 5)
        return;
    const std::string clock = words[3] + " " + words[4];
    const std::string place = formal_place(words[2]);
    for (auto& [known, statement] : result.clocks) {
        if (known == clock) {
            if (statement.empty())
                statement = place;
            return;
        }
    }
    result.clocks.emplace_back(clock, place);
}

void note_global_clock(const std::vector<std::string>& words, formal_blif& result) {
    // ".latch input output [init]": no type and no clock.
    if (words.size() != 3 && words.size() != 4) {
        note_clock(words, result);
        return;
    }
    const std::string place = formal_place(words[2]);
    if (place.empty())
        return;
    std::vector<std::string>& places = result.global_clock_places;
    if (std::find(places.begin(), places.end(), place) == places.end())
        places.push_back(place);
}

} // namespace

std::string clocking_refusal(const formal_blif& formal) {
    const char* one = "the design is read with one clock (multiclock off)";
    if (!formal.global_clock_places.empty())
        return formal.global_clock_places.front() +
               ": a statement clocked by $global_clock is not read: " + one;
    if (formal.clocks.size() < 2)
        return "";
    // A statement of the second clock, else of the first: the clock it does not share.
    const auto& [first, first_place] = formal.clocks[0];
    const auto& [second, second_place] = formal.clocks[1];
    if (second_place.empty() && first_place.empty())
        return "the design has two clocks (" + first + " and " + second + "): " + one;
    const bool second_named = !second_place.empty();
    return (second_named ? second_place : first_place) + ": a statement clocked by " +
           (second_named ? second : first) + " while the design is also clocked by " +
           (second_named ? first : second) + ": " + one;
}

std::string source_place(const std::string& source) {
    const std::size_t colon = source.rfind(':');
    if (colon == std::string::npos)
        return source;
    const std::size_t slash = source.rfind('/', colon);
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t line_end = source.find_first_not_of("0123456789", colon + 1);
    return source.substr(start, (line_end == std::string::npos ? source.size() : line_end) - start);
}

formal_blif take_formal_cells(const std::string& blif) {
    formal_blif result;
    std::istringstream in(blif);
    std::string line;
    int number = 0;
    formal_cell* current = nullptr;
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string> words = words_of(line);
        const std::string directive = words.empty() ? "" : words[0];
        if (directive == ".cname" || directive == ".attr") {
            if (current != nullptr && directive == ".cname" && words.size() > 1)
                current->name = words[1];
            if (current != nullptr && directive == ".attr" && words.size() > 1 && words[1] == "src")
                current->source = quoted_value(line);
            result.blif += "\n";
            continue;
        }
        current = nullptr;
        if (directive == ".subckt" && words.size() > 1 && formal_types.count(words[1])) {
            formal_cell cell;
            cell.type = words[1];
            cell.line = number;
            for (std::size_t k = 2; k < words.size(); ++k) {
                const std::size_t equal = words[k].find('=');
                cell.ports.emplace_back(words[k].substr(0, equal),
                                        equal == std::string::npos ? ""
                                                                   : words[k].substr(equal + 1));
            }
            result.cells.push_back(std::move(cell));
            current = &result.cells.back();
            // Keeps the line numbers of the rest as they were.
            result.blif += "\n";
            continue;
        }
        if (directive == ".latch" && words.size() >= 3) {
            note_global_clock(words, result);
            const bool clocked = words.size() >= 5;
            result.latches.push_back(
                {number, clocked ? words[3] + " " + words[4] : "", formal_place(words[2])});
        }
        result.blif += line + "\n";
    }
    return result;
}
