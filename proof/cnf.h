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

// The and-nodes whose clauses one solver holds. A query loads only the cone of the literals
// it reads: a satisfiable call assigns every variable the solver knows, so logic outside
// the cone would cost propagation in every such call and decide nothing.
class cone_encoding {
public:
    explicit cone_encoding(const and_inverter_graph& graph);

    // Adds to the solver the clauses of the and-nodes of the roots' cones that it lacks,
    // and the constant on the first call.
    void load(sat_solver& solver, const std::vector<aig_literal>& roots);
    // How many and-nodes the solver holds.
    std::size_t loaded() const { return loaded_count_; }
    // The first variable that stands for no node.
    int first_free_variable() const { return static_cast<int>(graph_.node_count()) + 1; }

private:
    const and_inverter_graph& graph_;
    std::vector<bool> loaded_;
    std::size_t loaded_count_ = 0;
    bool constant_loaded_ = false;
    std::vector<std::uint32_t> pending_; // kept between calls to spare the allocation
};
