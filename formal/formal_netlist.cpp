// Each formal cell becomes covers, inputs, registers or constraints of the netlist.
#include "formal/formal_netlist.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>

#include "formal/refused_statements.h"

namespace {

// Turns the formal cells taken from the BLIF into ordinary netlist parts. After the clocks are
// accepted, the cells are sorted by source place and handed one by one to a builder, which adds
// covers, inputs, registers and constraints to the model and collects assertions and covers as
// properties. The builder remembers the names in use, so that each signal it invents gets a name
// of its own. The collected properties finally replace the model's outputs, in the same order.
std::string port(const formal_cell& cell, const std::string& name) {
    for (const auto& [bit, net] : cell.ports) {
        if (bit == name)
            return net;
    }
    // An unconnected port reads as constant 0.
    return "$false";
}

// The position of a cell in its source: file, line, column; unknown places come last.
std::tuple<std::string, long, long> source_order(const formal_cell& cell) {
    const std::size_t colon = cell.source.rfind(':');
    if (colon == std::string::npos)
        return {"\xff", 0, 0};
    char* end = nullptr;
    const long line = std::strtol(cell.source.c_str() + colon + 1, &end, 10);
    const long column = *end == '.' ? std::strtol(end + 1, nullptr, 10) : 0;
    return {cell.source.substr(0, colon), line, column};
}

// Names that start with '$' are generated by yosys, so they do not count as labels.
bool labelled(const formal_cell& cell) {
    return !cell.name.empty() && cell.name[0] != '$';
}

// Adds cells to one netlist, which it refers to and does not own; the model must outlive it.
class formal_builder {
public:
    explicit formal_builder(netlist& model) : model_(model) {
        taken_.insert(model.inputs.begin(), model.inputs.end());
        taken_.insert(model.outputs.begin(), model.outputs.end());
        for (const netlist_register& r : model.registers)
            taken_.insert(r.name);
        // The last name of a cover is the signal it defines.
        for (const netlist_cover& cover : model.covers)
            taken_.insert(cover.names.back());
    }

    void add(const formal_cell& cell, std::vector<model_property>& properties) {
        if (cell.type == "$anyseq") {
            for (const auto& bit : cell.ports)
                model_.inputs.push_back(bit.second);
        } else if (cell.type == "$anyconst") {
            // Each bit becomes a register fed by a cover that copies its own output, so the free
            // starting value stays the same at every step.
            for (const auto& bit : cell.ports) {
                const std::string hold = fresh(bit.second + "$hold");
                model_.covers.push_back({{bit.second, hold}, {{1, 1}}});
                model_.registers.push_back({hold, bit.second, initial_value::free});
            }
        } else if (cell.type == "$initstate") {
            // The register starts at 1 and its next value is constant 0, so it is 1 in the first
            // step alone.
            model_.registers.push_back({zero(), port(cell, "Y"), initial_value::one});
        } else if (cell.type == "$assume") {
            const std::string name = fresh("$assume$" + source_place(cell.source));
            // In a row, 2 matches either value and the last number is the output. The two rows
            // give "not enabled, or the condition holds": enable 1 with condition 0 matches
            // neither row and yields 0, which breaks the constraint.
            model_.covers.push_back({{enable(cell), checked(cell), name}, {{0, 2, 1}, {2, 1, 1}}});
            model_.constraints.push_back(name);
        } else {
            // add_formal_cells() has refused unread types, so only $assert and $cover get here.
            const bool assertion = cell.type == "$assert";
            model_property property;
            property.kind = assertion ? property_kind::assertion : property_kind::cover;
            property.source = source_place(cell.source);
            property.name = fresh(labelled(cell) ? cell.name : property.source);
            // An assertion's output is 1 while it is kept, including when it is disabled; a
            // cover's output is 1 only when it is enabled and its condition holds.
            model_.covers.push_back(
                {{enable(cell), checked(cell), property.name},
                 assertion ? cover_rows{{0, 2, 1}, {2, 1, 1}} : cover_rows{{1, 1, 1}}});
            properties.push_back(property);
        }
    }

private:
    // A name no signal holds yet: `wanted`, else wanted_2, wanted_3...
    std::string fresh(const std::string& wanted) {
        // The name returned is reserved at once, so a second request for "f.sv:42" gives
        // "f.sv:42_2".
        std::string name = wanted;
        for (int k = 2; taken_.count(name); ++k)
            name = wanted + "_" + std::to_string(k);
        taken_.insert(name);
        return name;
    }

    // The constant 0 cover, which has no rows, is made on first use and shared by all later
    // $initstate cells.
    std::string zero() {
        if (zero_.empty()) {
            zero_ = fresh("$initstate$next");
            model_.covers.push_back({{zero_}, {}});
        }
        return zero_;
    }

    // The constants yosys names, defined here when the reader dropped them as unread.
    std::string constant(const std::string& net) {
        // Recording the name keeps a constant from being defined twice; other nets pass through
        // unchanged.
        if ((net == "$true" || net == "$false") && !taken_.count(net)) {
            taken_.insert(net);
            model_.covers.push_back({{net}, net == "$true" ? cover_rows{{1}} : cover_rows{}});
        }
        return net;
    }
    std::string enable(const formal_cell& cell) { return constant(port(cell, "EN")); }
    std::string checked(const formal_cell& cell) { return constant(port(cell, "A")); }

    netlist& model_;
    std::set<std::string> taken_;
    std::string zero_;
};

} // namespace

std::string add_formal_cells(netlist& model, const formal_blif& formal) {
    // Clocks are checked before the model is touched, so this refusal leaves it as it was.
    const std::string clocking = clocking_refusal(formal);
    if (!clocking.empty())
        return clocking;
    std::vector<formal_cell> cells = formal.cells;
    // Sorting settles both the order of the outputs and which of two equal names gets the suffix;
    // cells with equal places keep their BLIF order.
    std::stable_sort(cells.begin(), cells.end(), [](const formal_cell& a, const formal_cell& b) {
        return source_order(a) < source_order(b);
    });
    formal_builder builder(model);
    std::vector<model_property> properties;
    for (const formal_cell& cell : cells) {
        if (!is_read_cell(cell.type))
            return statement_refusal(cell);
        builder.add(cell, properties);
    }
    // Without assertions or covers the design keeps its own outputs, even when assumptions were
    // added.
    if (!properties.empty()) {
        model.outputs.clear();
        for (const model_property& property : properties)
            model.outputs.push_back(property.name);
        model.properties = std::move(properties);
    }
    return "";
}
