// Tseitin clauses of the graph's and-nodes, and which solver variable stands for which node.
// In the solvers of IC3 node n is variable n + 1 in every solver: a cube's literals read
// the same everywhere. The unrolling of bounded model checking maps nodes per step itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "proof/aig.h"

class sat_solver;

// The solver literal of a graph literal when node n is variable n + 1.
inline int solver_literal(aig_literal literal) {
    const int variable = static_cast<int>(node_of(literal)) + 1;
    return is_inverted(literal) ? -variable : variable;
}

// output <-> left AND right, as three clauses.
void add_and_clauses(sat_solver& solver, int output, int left, int right);

// The nodes encoded so far, in the order they were asked for. Every solver of the IC3
// frames holds the clauses of a prefix of this list and catches up before it is used, so
// the logic of a new property reaches all of them.
class shared_encoding {
public:
    explicit shared_encoding(const and_inverter_graph& graph);

    // Adds the and-nodes of the roots' cones that are not encoded yet.
    void require(const std::vector<aig_literal>& roots);
    // Adds to the solver the clauses of the entries after the first `done` and updates
    // `done`. The first entry is the constant: a solver starts with done = 0.
    void bring_up_to_date(sat_solver& solver, std::size_t& done) const;
    bool encoded(std::uint32_t node) const { return encoded_[node]; }
    // The first variable that stands for no node.
    int first_free_variable() const { return static_cast<int>(graph_.node_count()) + 1; }

private:
    const and_inverter_graph& graph_;
    std::vector<bool> encoded_;
    std::vector<std::uint32_t> order_; // and-nodes, after the constant node 0
};
