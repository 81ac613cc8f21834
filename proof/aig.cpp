// Construction of the and-inverter graph with constant folding and structural hashing, and
// the combinational cone of a set of literals.
#include "proof/aig.h"

#include <algorithm>

// Nodes live in two parallel operand arrays, and a node's number is its index in both. The
// constant is entered here as node 0, without operands, which makes literal 0 false and literal 1
// true. Disjunctions and choices are reduced to make_and, the one place that creates conjunctions,
// so folding and sharing reach them too. The cone walks the same arrays back from its roots.
and_inverter_graph::and_inverter_graph() : left_{no_operand}, right_{no_operand} {}

aig_literal and_inverter_graph::add_leaf() {
    left_.push_back(no_operand);
    right_.push_back(no_operand);
    return plain_literal(node_count() - 1);
}

aig_literal and_inverter_graph::make_and(aig_literal a, aig_literal b) {
    if (a > b) {
        std::swap(a, b);
    }
    // After the swap a is the smaller literal, so a constant operand is always found in a.
    // Opposite literals differ in the last bit only, as 6 and 7 do.
    if (a == false_literal || a == invert(b)) {
        return false_literal;
    }
    if (a == true_literal || a == b) {
        return b;
    }
    // The operands are already in order, so both ways of writing a conjunction give one key and
    // share one node.
    const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
    auto found = known_ands_.find(key);
    if (found != known_ands_.end()) {
        return plain_literal(found->second);
    }
    left_.push_back(a);
    right_.push_back(b);
    // node_count() is the size of left_, so the new node's number is right only after the push.
    known_ands_.emplace(key, node_count() - 1);
    return plain_literal(node_count() - 1);
}

aig_literal and_inverter_graph::make_or(aig_literal a, aig_literal b) {
    return invert(make_and(invert(a), invert(b)));
}

aig_literal and_inverter_graph::make_choice(aig_literal condition, aig_literal when_true,
                                            aig_literal when_false) {
    if (when_true == when_false) {
        return when_true;
    }
    // A constant branch needs one conjunction, not three.
    if (when_true == true_literal || when_true == false_literal) {
        // With true as its first branch the choice is "condition or when_false"; with false it is
        // "not condition and when_false".
        return when_true == true_literal ? make_or(condition, when_false)
                                         : make_and(invert(condition), when_false);
    }
    if (when_false == true_literal || when_false == false_literal) {
        return when_false == true_literal ? make_or(invert(condition), when_true)
                                          : make_and(condition, when_true);
    }
    return make_or(make_and(condition, when_true), make_and(invert(condition), when_false));
}

std::vector<std::uint32_t> and_inverter_graph::cone(const std::vector<aig_literal>& roots) const {
    std::vector<bool> seen(node_count(), false);
    std::vector<std::uint32_t> pending(roots.size());
    std::vector<std::uint32_t> nodes;
    std::transform(roots.begin(), roots.end(), pending.begin(), node_of);
    while (!pending.empty()) {
        const std::uint32_t node = pending.back();
        pending.pop_back();
        // A node read by several others can be pushed more than once before it is visited, so the
        // test is made when it is popped.
        if (node == 0 || seen[node]) {
            continue;
        }
        seen[node] = true;
        nodes.push_back(node);
        if (is_and(node)) {
            pending.push_back(node_of(left_[node]));
            pending.push_back(node_of(right_[node]));
        }
    }
    // The walk finds nodes in no useful order; sorting by number puts operands before the nodes
    // that read them.
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}
