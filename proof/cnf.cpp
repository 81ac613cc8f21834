// Tseitin clauses of and-nodes, loaded into a solver cone by cone.
#include "proof/cnf.h"

#include <algorithm>
#include <iterator>

#include "proof/sat_solver.h"

// With the output true, the first two clauses force both inputs true; with both inputs true, the
// third forces the output.
void add_and_clauses(sat_solver& solver, int output, int left, int right) {
    solver.add_clause({-output, left});
    solver.add_clause({-output, right});
    solver.add_clause({output, -left, -right});
}

cone_encoding::cone_encoding(const and_inverter_graph& graph)
    : graph_(graph), loaded_(graph.node_count(), false) {}

// The record of loaded nodes describes one solver, so every call must pass the same one.
void cone_encoding::load(sat_solver& solver, const std::vector<aig_literal>& roots) {
    if (!constant_loaded_) {
        solver.add_clause({solver_literal(and_inverter_graph::true_literal)});
        constant_loaded_ = true;
    }
    pending_.clear();
    std::transform(roots.begin(), roots.end(), std::back_inserter(pending_), node_of);
    while (!pending_.empty()) {
        const std::uint32_t node = pending_.back();
        pending_.pop_back();
        // Leaves need no clauses. A node already loaded had its inputs queued at that time, so its
        // whole cone can be skipped.
        if (!graph_.is_and(node) || loaded_[node]) {
            continue;
        }
        loaded_[node] = true;
        ++loaded_count_;
        add_and_clauses(solver, solver_literal(plain_literal(node)),
                        solver_literal(graph_.left(node)), solver_literal(graph_.right(node)));
        pending_.push_back(node_of(graph_.left(node)));
        pending_.push_back(node_of(graph_.right(node)));
    }
}
