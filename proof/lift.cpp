// Ternary simulation over the cone of the targets: registers are made unknown one by one,
// the change is followed through the fanouts (a value only ever turns unknown, so each
// node changes once per attempt), and undone when it reaches a target.
#include "proof/lift.h"

#include "proof/circuit.h"
#include "proof/internal_error.h"

// Finds which register values a set of targets needs by starting from a full assignment and trying
// each register as unknown in turn. The constructor builds, once, the table of ANDs that read each
// node; lift evaluates the cone, then calls try_forget per register, which leaves values_ changed
// on success and restored on failure. Each attempt thus builds on the unknowns already accepted,
// so the kept set depends on the order tried and need not be the smallest. The values, stamps and
// work lists are members reused between calls, so one object cannot run two lifts at once.
ternary_lifter::ternary_lifter(const sequential_circuit& circuit)
    : circuit_(circuit), values_(circuit.graph().node_count(), 0),
      cone_stamp_(circuit.graph().node_count(), 0), target_stamp_(circuit.graph().node_count(), 0) {
    const and_inverter_graph& graph = circuit.graph();
    const std::uint32_t nodes = graph.node_count();
    std::vector<std::uint32_t> counts(nodes + 1, 0);
    for (std::uint32_t node = 1; node < nodes; ++node) {
        if (graph.is_and(node)) {
            ++counts[node_of(graph.left(node))];
            ++counts[node_of(graph.right(node))];
        }
    }
    // The readers of node n occupy fanouts_ from fanout_start_[n] up to, not including,
    // fanout_start_[n + 1]. Counts of 2, 0, 3 give starts 0, 2, 2, 5.
    fanout_start_.assign(nodes + 1, 0);
    for (std::uint32_t node = 0; node < nodes; ++node) {
        fanout_start_[node + 1] = fanout_start_[node] + counts[node];
    }
    fanouts_.resize(fanout_start_[nodes]);
    std::vector<std::uint32_t> filled(fanout_start_.begin(), fanout_start_.end() - 1);
    for (std::uint32_t node = 1; node < nodes; ++node) {
        if (graph.is_and(node)) {
            fanouts_[filled[node_of(graph.left(node))]++] = node;
            fanouts_[filled[node_of(graph.right(node))]++] = node;
        }
    }
}

std::uint8_t ternary_lifter::read(aig_literal literal) const {
    const std::uint8_t value = values_[node_of(literal)];
    // Unknown is 2, and flipping its low bit would give 3, so inversion applies only to 0 and 1.
    return value == unknown ? unknown : static_cast<std::uint8_t>(value ^ is_inverted(literal));
}

std::uint8_t ternary_lifter::evaluate(std::uint32_t node) const {
    const and_inverter_graph& graph = circuit_.graph();
    const std::uint8_t left = read(graph.left(node));
    const std::uint8_t right = read(graph.right(node));
    // A 0 on one side decides the AND even when the other side is unknown; this is what lets
    // registers be forgotten.
    if (left == 0 || right == 0) {
        return 0;
    }
    return left == 1 && right == 1 ? 1 : unknown;
}

bool ternary_lifter::try_forget(std::uint32_t leaf) {
    changed_.clear();
    pending_.clear();
    changed_.emplace_back(leaf, values_[leaf]);
    values_[leaf] = unknown;
    pending_.push_back(leaf);
    bool lost = target_stamp_[leaf] == stamp_;
    while (!lost && !pending_.empty()) {
        const std::uint32_t node = pending_.back();
        pending_.pop_back();
        for (std::uint32_t k = fanout_start_[node]; k < fanout_start_[node + 1]; ++k) {
            const std::uint32_t reader = fanouts_[k];
            // Nodes outside this cone hold leftovers of earlier calls and must not be followed.
            if (cone_stamp_[reader] != stamp_ || values_[reader] == unknown) {
                continue;
            }
            const std::uint8_t value = evaluate(reader);
            // A reader that still evaluates to a known value keeps the one it had, so the change
            // stops there.
            if (value == unknown) {
                changed_.emplace_back(reader, values_[reader]);
                values_[reader] = unknown;
                if (target_stamp_[reader] == stamp_) {
                    lost = true;
                    break;
                }
                pending_.push_back(reader);
            }
        }
    }
    if (lost) {
        for (const auto& [node, value] : changed_) {
            values_[node] = value;
        }
    }
    return !lost;
}

std::vector<aig_literal>
ternary_lifter::lift(const std::vector<aig_literal>& targets,
                     const std::function<bool(std::uint32_t leaf)>& leaf_value) {
    const and_inverter_graph& graph = circuit_.graph();
    // A new stamp makes the cone and target marks of earlier calls stale without clearing the
    // vectors.
    ++stamp_;
    const std::vector<std::uint32_t> cone = graph.cone(targets);
    for (std::uint32_t node : cone) {
        cone_stamp_[node] = stamp_;
        // evaluate reads the stored values of both inputs, so the cone must list inputs before the
        // ANDs that read them.
        values_[node] = graph.is_and(node) ? evaluate(node) : leaf_value(node);
    }
    values_[0] = 0;
    for (aig_literal target : targets) {
        if (read(target) != 1) {
            throw proof_internal_error("a state given by the solver does not satisfy its query");
        }
        target_stamp_[node_of(target)] = stamp_;
    }
    std::vector<aig_literal> kept;
    for (std::uint32_t node : cone) {
        if (circuit_.register_of(node) < 0) {
            continue;
        }
        // The value is taken before the attempt, which overwrites it with unknown on success.
        const bool value = values_[node] == 1;
        if (!try_forget(node)) {
            kept.push_back(invert_if(plain_literal(node), !value));
        }
    }
    return kept;
}
