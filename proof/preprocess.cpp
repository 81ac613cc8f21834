// The reduction: constants by ternary simulation, then equivalences by induction, then the
// graph rebuilt from the roots down, each register read through what it equals, so that
// the registers and free signals left are those the roots still depend on.
#include "proof/preprocess.h"

#include <algorithm>
#include <optional>

#include "proof/circuit.h"
#include "proof/internal_error.h"
#include "proof/register_equivalence.h"
#include "proof/ternary_constants.h"

namespace {

// Builds a smaller circuit and keeps the maps that carry questions into it and answers back. The
// constructor finds what each register equals, marks the nodes still needed, then fills
// literal_of_node_ in a fixed order: kept leaves, replaced registers, ANDs. literal() reads that
// table and throws on entries still unset, so each stage relies on the ones before it.
// original_run and original_clauses go the other way through original_register_ and
// original_free_signal_. When nothing can be dropped, the maps become identities and circuit_
// stays on the original.
constexpr aig_literal unset = 0xFFFFFFFFU;

// The clauses that say register k equals the literal (a constant or another register).
void add_fact(const sequential_circuit& circuit, int k, aig_literal equal,
              std::vector<invariant_clause>& facts) {
    const bool inverted = is_inverted(equal);
    // Node 0 is constant false: its plain literal says the register is 0, its inverted literal
    // that it is 1, which is the value `inverted` holds.
    if (node_of(equal) == 0) {
        facts.push_back({{k, inverted}});
        return;
    }
    const int r = circuit.register_of(node_of(equal));
    // Two implications make the equality. For a plain literal they read "k is 0 or r is 1" and "k
    // is 1 or r is 0"; for an inverted one r's values swap, so the registers must differ.
    facts.push_back({{k, false}, {r, !inverted}});
    facts.push_back({{k, true}, {r, inverted}});
}

} // namespace

reduced_circuit::reduced_circuit(const sequential_circuit& original,
                                 const std::vector<aig_literal>& roots, std::uint64_t effort)
    : original_(original), circuit_(&original) {
    const and_inverter_graph& graph = original.graph();
    const std::vector<circuit_register>& registers = original.registers();
    std::vector<aig_literal> all_roots = roots;
    // The constraint is carried into the reduced circuit, so its logic must be kept like that of a
    // root.
    all_roots.push_back(original.constraint());
    const std::vector<int> cone = original.registers_in_cone(all_roots);
    // Indexed by register number; a register that stands for itself has its own value literal
    // here.
    const std::vector<aig_literal> equal =
        equivalent_registers(original, cone, constant_registers(original), effort);

    // The nodes the roots read once every register is read through what it equals.
    std::vector<bool> needed(graph.node_count(), false);
    std::vector<std::uint32_t> pending(all_roots.size());
    std::transform(all_roots.begin(), all_roots.end(), pending.begin(), node_of);
    while (!pending.empty()) {
        const std::uint32_t node = pending.back();
        pending.pop_back();
        // Registers feed back into their own logic, so the mark is also what ends the walk.
        if (node == 0 || needed[node]) {
            continue;
        }
        needed[node] = true;
        if (graph.is_and(node)) {
            pending.push_back(node_of(graph.left(node)));
            pending.push_back(node_of(graph.right(node)));
        } else if (const int k = original.register_of(node); k >= 0) {
            const circuit_register& r = registers[static_cast<std::size_t>(k)];
            pending.push_back(node_of(equal[static_cast<std::size_t>(k)] == r.value
                                          ? r.next
                                          : equal[static_cast<std::size_t>(k)]));
        }
    }

    // Facts are recorded for each replaced register of the cone, even one the roots no longer
    // read, because they are claimed to hold together and not one by one.
    for (int k : cone) {
        const aig_literal e = equal[static_cast<std::size_t>(k)];
        if (e != registers[static_cast<std::size_t>(k)].value) {
            add_fact(original, k, e, facts_);
            ++(node_of(e) == 0 ? constant_count_ : merged_count_);
        }
    }
    std::vector<int> kept_registers;
    for (std::size_t k = 0; k < registers.size(); ++k) {
        if (needed[node_of(registers[k].value)] && equal[k] == registers[k].value) {
            kept_registers.push_back(static_cast<int>(k));
        }
    }
    std::vector<int> kept_signals;
    for (std::size_t i = 0; i < original.free_signals().size(); ++i) {
        if (needed[node_of(original.free_signals()[i].value)]) {
            kept_signals.push_back(static_cast<int>(i));
        }
    }
    // Keeping every register means that none was replaced, so facts_ is empty and both counts are
    // zero on this path.
    if (kept_registers.size() == registers.size() &&
        kept_signals.size() == original.free_signals().size()) {
        keep_everything();
        return;
    }

    and_inverter_graph reduced;
    literal_of_node_.assign(graph.node_count(), unset);
    literal_of_node_[0] = and_inverter_graph::false_literal;
    for (int k : kept_registers) {
        literal_of_node_[node_of(registers[static_cast<std::size_t>(k)].value)] =
            reduced.add_leaf();
    }
    for (int i : kept_signals) {
        literal_of_node_[node_of(original.free_signals()[static_cast<std::size_t>(i)].value)] =
            reduced.add_leaf();
    }
    for (std::size_t k = 0; k < registers.size(); ++k) {
        if (needed[node_of(registers[k].value)] && equal[k] != registers[k].value) {
            literal_of_node_[node_of(registers[k].value)] = literal(equal[k]);
        }
    }
    // Going up in node number relies on an AND's inputs having lower numbers than the AND, so that
    // both are translated before it.
    for (std::uint32_t node = 1; node < graph.node_count(); ++node) {
        if (needed[node] && graph.is_and(node)) {
            literal_of_node_[node] =
                reduced.make_and(literal(graph.left(node)), literal(graph.right(node)));
        }
    }
    std::vector<circuit_register> reduced_registers;
    for (int k : kept_registers) {
        const circuit_register& r = registers[static_cast<std::size_t>(k)];
        reduced_registers.push_back(
            {r.name, literal(r.value), literal(r.next), r.initial, r.starts_free});
        // The position in this vector is the reduced register's number: if registers 2 and 5 are
        // kept, reduced register 1 is original register 5.
        original_register_.push_back(k);
    }
    std::vector<circuit_free_signal> reduced_signals;
    for (int i : kept_signals) {
        const circuit_free_signal& signal = original.free_signals()[static_cast<std::size_t>(i)];
        reduced_signals.push_back({signal.name, signal.variable, literal(signal.value)});
        original_free_signal_.push_back(i);
    }
    const aig_literal constraint = literal(original.constraint());
    reduced_ = std::make_unique<sequential_circuit>(
        std::move(reduced), std::move(reduced_registers), std::move(reduced_signals), constraint,
        original.reset_steps());
    // Points into the object reduced_ owns, so it stays valid as long as this one lives.
    circuit_ = reduced_.get();
}

reduced_circuit::reduced_circuit(const sequential_circuit& original)
    : original_(original), circuit_(&original) {
    keep_everything();
}

// Defined here because destroying the unique_ptr needs the complete sequential_circuit, which the
// header only declares.
reduced_circuit::~reduced_circuit() = default;

// Fills the maps with identities, so that literal(), original_run and original_clauses work
// unchanged when circuit_ is the original.
void reduced_circuit::keep_everything() {
    original_register_.resize(original_.registers().size());
    for (std::size_t k = 0; k < original_register_.size(); ++k) {
        original_register_[k] = static_cast<int>(k);
    }
    original_free_signal_.resize(original_.free_signals().size());
    for (std::size_t i = 0; i < original_free_signal_.size(); ++i) {
        original_free_signal_[i] = static_cast<int>(i);
    }
    literal_of_node_.resize(original_.graph().node_count());
    for (std::uint32_t node = 0; node < original_.graph().node_count(); ++node) {
        literal_of_node_[node] = plain_literal(node);
    }
}

// The table holds the translation of the plain node, so the root's own inversion is applied on
// top; the two cancel when the entry is inverted as well.
aig_literal reduced_circuit::literal(aig_literal root) const {
    const aig_literal plain = literal_of_node_.at(node_of(root));
    if (plain == unset) {
        throw proof_internal_error("a literal outside the reduced circuit was asked for");
    }
    return invert_if(plain, is_inverted(root));
}

// The number of steps is preserved, and positions in the run beyond the maps are ignored.
run_choices reduced_circuit::original_run(const run_choices& run) const {
    run_choices original;
    original.start.assign(original_.registers().size(), false);
    for (std::size_t k = 0; k < run.start.size() && k < original_register_.size(); ++k) {
        original.start[static_cast<std::size_t>(original_register_[k])] = run.start[k];
    }
    for (const std::vector<bool>& values : run.free_values) {
        std::vector<bool> step(original_.free_signals().size(), false);
        for (std::size_t i = 0; i < values.size() && i < original_free_signal_.size(); ++i) {
            step[static_cast<std::size_t>(original_free_signal_[i])] = values[i];
        }
        original.free_values.push_back(std::move(step));
    }
    return original;
}

// Only register numbers change, never the values: with reduced register 1 standing for original 5,
// {1, true} becomes {5, true}. The facts are not added here; the caller has to join them.
std::vector<invariant_clause>
reduced_circuit::original_clauses(const std::vector<invariant_clause>& clauses) const {
    std::vector<invariant_clause> invariant;
    for (const invariant_clause& clause : clauses) {
        invariant_clause mapped(clause.size());
        std::transform(clause.begin(), clause.end(), mapped.begin(),
                       [this](const register_literal& x) {
                           return register_literal{original_register(x.register_number), x.value};
                       });
        invariant.push_back(std::move(mapped));
    }
    return invariant;
}
