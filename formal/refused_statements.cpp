// A statement is left out with the registers that yosys made for it, so that the clock it
// alone used leaves the design with it.
#include "formal/refused_statements.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace {

const char* const skipped = "; skipped: the design has other properties";

// The clocks of the design's own registers, not those made for statements.
std::set<std::string> design_clocks(const formal_blif& formal) {
    std::set<std::string> clocks;
    for (const formal_blif::latch& latch : formal.latches) {
        if (latch.place.empty() && !latch.clock.empty())
            clocks.insert(latch.clock);
    }
    return clocks;
}

// The places of the statements left out, each with the reason.
std::map<std::string, std::string> refused_places(const formal_blif& formal) {
    std::map<std::string, std::string> refused;
    for (const formal_cell& cell : formal.cells) {
        if (!is_read_cell(cell.type))
            refused.emplace(source_place(cell.source), statement_refusal(cell));
    }
    for (const std::string& place : formal.global_clock_places)
        refused.emplace(place, place + ": a statement clocked by $global_clock is not read");
    // A statement of a clock that no register of the design uses: the design keeps its
    // own clock, or the first clock met when it has no register.
    const std::set<std::string> own = design_clocks(formal);
    if (own.size() > 1 || formal.clocks.size() < 2)
        return refused;
    const std::string kept = own.empty() ? formal.clocks.front().first : *own.begin();
    for (const formal_blif::latch& latch : formal.latches) {
        if (!latch.place.empty() && !latch.clock.empty() && latch.clock != kept)
            refused.emplace(latch.place, latch.place + ": a statement clocked by " + latch.clock +
                                             " while the design is clocked by " + kept +
                                             ": the design is read with one clock");
    }
    return refused;
}

// The text with the lines of these latches emptied, so that the others keep their numbers.
std::string without_lines(const std::string& text, const std::set<int>& lines) {
    std::istringstream in(text);
    std::string kept;
    int number = 0;
    for (std::string line; std::getline(in, line);)
        kept += (lines.count(++number) ? "" : line) + "\n";
    return kept;
}

} // namespace

bool is_read_cell(const std::string& type) {
    return type == "$assert" || type == "$assume" || type == "$cover" || type == "$anyconst" ||
           type == "$anyseq" || type == "$initstate";
}

std::string statement_refusal(const formal_cell& cell) {
    const bool labelled = !cell.name.empty() && cell.name[0] != '$';
    const std::string statement =
        source_place(cell.source) + ": " + (labelled ? cell.name + ": " : "");
    const char* only = ": only safety assertions, assumptions and covers are read";
    if (cell.type == "$live")
        return statement + "a liveness property is not checked" + only;
    if (cell.type == "$fair")
        return statement + "a fairness assumption is not read" + only;
    return statement + cell.type + " is not read" + only;
}

kept_statements without_refused_statements(const formal_blif& formal) {
    kept_statements result{formal, {}};
    const std::map<std::string, std::string> refused = refused_places(formal);
    if (refused.empty())
        return result;
    std::vector<formal_cell> cells;
    bool property_kept = false;
    for (const formal_cell& cell : formal.cells) {
        if (refused.count(source_place(cell.source)))
            continue;
        property_kept = property_kept || cell.type == "$assert" || cell.type == "$cover";
        cells.push_back(cell);
    }
    if (!property_kept)
        return result;
    std::set<int> lines;
    std::vector<formal_blif::latch> latches;
    for (const formal_blif::latch& latch : formal.latches) {
        if (!latch.place.empty() && refused.count(latch.place))
            lines.insert(latch.line);
        else
            latches.push_back(latch);
    }
    result.formal.cells = std::move(cells);
    result.formal.blif = without_lines(formal.blif, lines);
    result.formal.latches = latches;
    result.formal.global_clock_places.clear();
    result.formal.clocks.clear();
    for (const formal_blif::latch& latch : latches) {
        if (latch.clock.empty())
            continue;
        auto known =
            std::find_if(result.formal.clocks.begin(), result.formal.clocks.end(),
                         [&latch](const auto& clock) { return clock.first == latch.clock; });
        if (known == result.formal.clocks.end())
            result.formal.clocks.emplace_back(latch.clock, latch.place);
        else if (known->second.empty())
            known->second = latch.place;
    }
    for (const auto& [place, why] : refused)
        result.warnings.push_back(why + skipped);
    return result;
}
