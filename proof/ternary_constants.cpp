// Ternary simulation to a fixpoint. Each node holds two flags, "may be 0" and "may be 1";
// a register's value only ever widens (the join of its values so far), so the simulation
// ends after at most one change per register.
#include "proof/ternary_constants.h"

#include <cstdint>

#include "base/stop_request.h"
#include "proof/circuit.h"

namespace {

// Exactly one flag set means a known value, both set means X. Neither set does not arise: every
// value starts with a flag, and the AND, the inversion and the join below each keep at least one.
struct ternary {
    bool may_be_0;
    bool may_be_1;
};

// Inversion swaps the flags: a known 0, {true, false}, reads as {false, true}, and X stays X.
ternary read(const std::vector<ternary>& values, aig_literal literal) {
    const ternary value = values[node_of(literal)];
    return is_inverted(literal) ? ternary{value.may_be_1, value.may_be_0} : value;
}

} // namespace

std::vector<std::optional<bool>> constant_registers(const sequential_circuit& circuit,
                                                    unsigned long evaluation_budget) {
    const and_inverter_graph& graph = circuit.graph();
    const std::vector<circuit_register>& registers = circuit.registers();
    // X is the final value of free signals and of registers that start free, since no step below
    // clears a flag of theirs.
    std::vector<ternary> values(graph.node_count(), ternary{true, true});
    // Node 0 is the constant false; the passes start at node 1 and leave it alone.
    values[0] = {true, false};
    for (const circuit_register& r : registers) {
        if (!r.starts_free) {
            values[node_of(r.value)] = {!r.initial, r.initial};
        }
    }
    unsigned long spent = 0;
    for (bool changed = true; changed;) {
        stop_if_requested();
        // Values short of the fixpoint may still widen, so giving up must return no constants
        // rather than those known so far. The test comes before a pass, so the last pass may
        // overrun the budget.
        if (spent > evaluation_budget) {
            return std::vector<std::optional<bool>>(registers.size());
        }
        spent += graph.node_count();
        for (std::uint32_t node = 1; node < graph.node_count(); ++node) {
            if (graph.is_and(node)) {
                const ternary left = read(values, graph.left(node));
                const ternary right = read(values, graph.right(node));
                // X AND 0 gives {true, false}, a known 0. Operands are treated as independent, so
                // x AND NOT x gives X: a constant may be missed, but none is wrongly claimed.
                values[node] = {left.may_be_0 || right.may_be_0, left.may_be_1 && right.may_be_1};
            }
        }
        // All next values are read before any register changes, so a register fed directly by
        // another sees its value from before this step.
        std::vector<ternary> next(registers.size());
        for (std::size_t k = 0; k < registers.size(); ++k) {
            next[k] = read(values, registers[k].next);
        }
        changed = false;
        for (std::size_t k = 0; k < registers.size(); ++k) {
            ternary& value = values[node_of(registers[k].value)];
            // A register at 0 whose next value is 1 becomes {true, true} and stays X from then on.
            const ternary joined{value.may_be_0 || next[k].may_be_0,
                                 value.may_be_1 || next[k].may_be_1};
            changed =
                changed || joined.may_be_0 != value.may_be_0 || joined.may_be_1 != value.may_be_1;
            value = joined;
        }
    }
    std::vector<std::optional<bool>> constants(registers.size());
    for (std::size_t k = 0; k < registers.size(); ++k) {
        const ternary value = values[node_of(registers[k].value)];
        if (value.may_be_0 != value.may_be_1) {
            constants[k] = value.may_be_1;
        }
    }
    return constants;
}
