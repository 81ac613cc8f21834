// An and-inverter graph with structural hashing: the form in which the proof engine holds
// a model's logic. Nodes are numbered in creation order, so every node comes after the
// nodes it reads and the numbering is a topological order.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

// A node read plainly (even) or inverted (odd): 2 * node + inversion.
using aig_literal = std::uint32_t;

inline std::uint32_t node_of(aig_literal literal) {
    return literal >> 1;
}
inline bool is_inverted(aig_literal literal) {
    return (literal & 1U) != 0;
}
inline aig_literal invert(aig_literal literal) {
    return literal ^ 1U;
}
inline aig_literal invert_if(aig_literal literal, bool inversion) {
    return literal ^ static_cast<aig_literal>(inversion);
}
inline aig_literal plain_literal(std::uint32_t node) {
    return node << 1;
}

class and_inverter_graph {
public:
    static constexpr aig_literal false_literal = 0;
    static constexpr aig_literal true_literal = 1;

    // Node 0 is the constant: read plainly it is false.
    and_inverter_graph();

    // A new leaf (a register's value or a free signal), read plainly.
    aig_literal add_leaf();
    // The conjunction, folded when an operand is constant or the operands are equal or
    // opposite, and found again when the same conjunction was made before.
    aig_literal make_and(aig_literal a, aig_literal b);
    aig_literal make_or(aig_literal a, aig_literal b);
    // if condition then when_true else when_false.
    aig_literal make_choice(aig_literal condition, aig_literal when_true, aig_literal when_false);

    std::uint32_t node_count() const { return static_cast<std::uint32_t>(left_.size()); }
    bool is_and(std::uint32_t node) const { return left_[node] != no_operand; }
    bool is_leaf(std::uint32_t node) const { return node != 0 && left_[node] == no_operand; }
    aig_literal left(std::uint32_t node) const { return left_[node]; }
    aig_literal right(std::uint32_t node) const { return right_[node]; }

    // The nodes the roots read, themselves included, in increasing order (constant left out).
    std::vector<std::uint32_t> cone(const std::vector<aig_literal>& roots) const;

private:
    static constexpr aig_literal no_operand = 0xFFFFFFFFU;

    std::vector<aig_literal> left_;
    std::vector<aig_literal> right_;
    std::unordered_map<std::uint64_t, std::uint32_t> known_ands_;
};
