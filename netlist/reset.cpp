// The reset phase of a netlist: a saturating counter of the steps, the signal the design
// reads in place of its reset input, and the choice of the reset input by its name.
#include "netlist/reset.h"

#include <algorithm>
#include <cctype>

namespace {

// Bits of the counter: enough to count from 0 to steps.
int counter_width(int steps) {
    int width = 1;
    // One step gives width 1 (counts 0 and 1), 3 steps give 2, and 4 steps give 3, since the value
    // 4 itself must fit.
    while ((1L << width) <= steps)
        ++width;
    return width;
}

std::string counter_bit(int bit) {
    return reset_counter_prefix + std::to_string(bit);
}

// One row per counter value, the bits in order, then the output's value.
cover_row counter_row(long value, int width, int output) {
    // The least significant bit comes first, the column order of counter_columns: value 2 at width
    // 2 with output 1 gives 0, 1, 1.
    cover_row row;
    for (int bit = 0; bit < width; ++bit)
        row.push_back(static_cast<int>((value >> bit) & 1));
    row.push_back(output);
    return row;
}

std::vector<std::string> counter_columns(int width, const std::string& defined) {
    std::vector<std::string> names;
    for (int bit = 0; bit < width; ++bit)
        names.push_back(counter_bit(bit));
    names.push_back(defined);
    return names;
}

std::string lower(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for a negative char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool ends_with(const std::string& text, const std::string& end) {
    // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
    // than the ending.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

reset_request reset_named(const std::string& text) {
    reset_request request;
    // "!rst_n" gives input rst_n, active low. An empty text gives an empty input, which stands for
    // no reset.
    request.active_high = text.empty() || text[0] != '!';
    request.input = request.active_high ? text : text.substr(1);
    return request;
}

std::string reset_text(const reset_request& request) {
    return (request.active_high ? "" : "!") + request.input;
}

std::string add_reset_phase(netlist& model, const reset_request& request) {
    // Both refusals come before the first change, so a refused request leaves the model as it was.
    if (request.steps < 1)
        return "reset cycles must be at least 1";
    if (std::find(model.inputs.begin(), model.inputs.end(), request.input) == model.inputs.end()) {
        // Only the wording of the message depends on this: a register, output or cover of that
        // name exists but cannot be driven as an input.
        const bool known =
            std::any_of(model.registers.begin(), model.registers.end(),
                        [&](const netlist_register& r) { return r.name == request.input; }) ||
            std::find(model.outputs.begin(), model.outputs.end(), request.input) !=
                model.outputs.end() ||
            std::any_of(model.covers.begin(), model.covers.end(),
                        [&](const netlist_cover& c) { return c.names.back() == request.input; });
        return known ? "reset " + request.input + " is not an input of the model"
                     : "reset " + request.input + ": no input of that name in the model";
    }
    // The design's readers of the input read the driven signal instead.
    for (netlist_cover& cover : model.covers)
        std::replace(cover.names.begin(), cover.names.end(), request.input,
                     std::string(reset_driven_name));
    // A register may take the input directly, with no cover between, so its next signal is renamed
    // too. Both renamings must precede the covers added below: the driven signal's cover has to
    // read the real input, and renaming there would make it read itself.
    for (netlist_register& r : model.registers) {
        if (r.next == request.input)
            r.next = reset_driven_name;
    }

    const int width = counter_width(request.steps);
    for (int bit = 0; bit < width; ++bit) {
        const std::string next = counter_bit(bit) + "$next";
        model.registers.push_back({next, counter_bit(bit), initial_value::zero});
        netlist_cover count{counter_columns(width, next), {}};
        for (long value = 0; value < (1L << width); ++value) {
            // The count stops at steps instead of wrapping, so reset never starts again. With 2
            // steps and width 2, values 0, 1, 2, 3 go to 1, 2, 2, 2: bit 0 has a row for value 0
            // only, bit 1 for 1, 2 and 3.
            const long after = std::min<long>(value + 1, request.steps);
            if ((after >> bit) & 1)
                count.rows.push_back(counter_row(value, width, 1));
        }
        model.covers.push_back(std::move(count));
    }
    netlist_cover done{counter_columns(width, reset_done_name), {}};
    // One row is enough because the counter stays at steps once there. Starting from 0, it leaves
    // done at 0 for exactly the first steps steps.
    done.rows.push_back(counter_row(request.steps, width, 1));
    model.covers.push_back(std::move(done));

    // Columns: done, the input. Active while counting; then the input, or its inactive level.
    netlist_cover driven{{reset_done_name, request.input, reset_driven_name}, {}};
    // Active high, the signal is "not done, or the input", and just "not done" when held inactive.
    // The 2 makes a row ignore that column.
    if (request.active_high) {
        driven.rows.push_back({0, 2, 1});
        if (!request.hold_inactive)
            driven.rows.push_back({2, 1, 1});
    } else if (request.hold_inactive) {
        driven.rows.push_back({1, 2, 1});
    } else {
        // Active low, the signal is "done and the input": 0 while counting, whatever the input is.
        driven.rows.push_back({1, 1, 1});
    }
    model.covers.push_back(std::move(driven));
    return "";
}

reset_request conventional_reset(const std::vector<std::string>& inputs) {
    static const char* const names[] = {"rst",     "reset",  "rst_n", "rstn",
                                        "reset_n", "resetn", "nreset"};
    reset_request found;
    int count = 0;
    for (const std::string& input : inputs) {
        const std::string name = lower(input);
        // Names are compared in lower case, so "SYS_RST_N" matches by its ending, while
        // found.input keeps the spelling the model uses.
        const bool named = std::find(std::begin(names), std::end(names), name) != std::end(names) ||
                           ends_with(name, "_rst") || ends_with(name, "_rst_n");
        if (!named)
            continue;
        ++count;
        found.input = input;
        // "nreset" is active low but ends in t, so the last letter alone would misjudge it.
        found.active_high = name.back() != 'n' && name != "nreset";
    }
    // A later match overwrites an earlier one in found, so it is meaningful only when the count is
    // 1: "rst" beside "sys_rst" chooses neither.
    return count == 1 ? found : reset_request{};
}
