// Tseitin clauses of and-nodes, and the growing list of encoded nodes shared by the IC3
// frame solvers.
#include "proof/cnf.h"

#include "proof/sat_solver.h"

void add_and_clauses(sat_solver& solver, int output, int left, int right) {
    solver.add_clause({-output, left});
    solver.add_clause({-output, right});
    solver.add_clause({output, -left, -right});
}

shared_encoding::shared_encoding(const and_inverter_graph& graph)
    : graph_(graph), encoded_(graph.node_count(), false), order_{0} {}

void shared_encoding::require(const std::vector<aig_literal>& roots) {
    for (std::uint32_t node : graph_.cone(roots)) {
        if (!encoded_[node]) {
            encoded_[node] = true;
            if (graph_.is_and(node)) {
                order_.push_back(node);
            }
        }
    }
}

void shared_encoding::bring_up_to_date(sat_solver& solver, std::size_t& done) const {
    for (; done < order_.size(); ++done) {
        const std::uint32_t node = order_[done];
        if (node == 0) {
            solver.add_clause({solver_literal(and_inverter_graph::true_literal)});
            continue;
        }
        add_and_clauses(solver, solver_literal(plain_literal(node)),
                        solver_literal(graph_.left(node)), solver_literal(graph_.right(node)));
    }
}
