// Writing witnesses: each column found by name among the circuit's registers and free
// signals.
#include "aiger/witness.h"

#include <algorithm>
#include <unordered_map>

#include "netlist/reset.h"

namespace {

// The position of each name in the circuit's list, -1 for a name it lacks.
template <typename Item>
std::vector<int> positions(const std::vector<Item>& items, const std::vector<std::string>& names) {
    // Indexed once so that each name is a single lookup. If two items share a name, emplace keeps
    // the first position.
    std::unordered_map<std::string, int> position;
    for (std::size_t k = 0; k < items.size(); ++k)
        position.emplace(items[k].name, static_cast<int>(k));
    std::vector<int> found;
    found.reserve(names.size());
    for (const std::string& name : names) {
        const auto it = position.find(name);
        found.push_back(it == position.end() ? -1 : it->second);
    }
    return found;
}

void write_line(std::ostream& out, const std::vector<int>& columns,
                const std::vector<bool>& values) {
    std::string line(columns.size(), '0');
    std::transform(columns.begin(), columns.end(), line.begin(), [&values](int column) {
        // The test for -1 must come before the indexing. Columns 2, -1, 0 over the values 1 0 1
        // write "101", the middle 0 standing for a missing signal.
        return column >= 0 && values[static_cast<std::size_t>(column)] ? '1' : '0';
    });
    line.push_back('\n');
    out << line;
}

} // namespace

witness_columns circuit_columns(const sequential_circuit& circuit) {
    witness_columns columns;
    for (const circuit_free_signal& signal : circuit.free_signals())
        columns.inputs.push_back(signal.name);
    for (const circuit_register& r : circuit.registers()) {
        // Reset counters are left out of the witness, so the columns can be fewer than the
        // circuit's registers.
        if (!is_reset_counter(r.name))
            columns.latches.push_back(r.name);
    }
    return columns;
}

void write_unsafe_witness(std::ostream& out, int property, const sequential_circuit& circuit,
                          const trace& run, const witness_columns& columns) {
    out << "1\nb" << property << '\n';
    const std::vector<int> latches = positions(circuit.registers(), columns.latches);
    const std::vector<int> inputs = positions(circuit.free_signals(), columns.inputs);
    // For a run without steps this supplies an all-zero state as wide as the register list, which
    // write_line() indexes by register position.
    const std::vector<bool> none(circuit.registers().size(), false);
    // Just the first step's registers are written; the later steps contribute their input values
    // alone.
    write_line(out, latches, run.steps.empty() ? none : run.steps[0].registers);
    for (const trace_step& step : run.steps)
        write_line(out, inputs, step.free_values);
    out << ".\n";
}

void write_safe_witness(std::ostream& out, int property) {
    out << "0\nb" << property << "\n.\n";
}
