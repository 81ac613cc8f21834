// A node at step t is encoded on first use, after the nodes it reads (an explicit stack,
// since a register at step t reads its next-state logic at step t - 1).
#include "proof/unrolling.h"

#include <utility>

#include "proof/circuit.h"
#include "proof/cnf.h"
#include "proof/sat_solver.h"

// Variable 1 is forced true, so constants are the literals 1 and -1 and need no variables of their
// own. Other variables are numbered from 2.
unrolling::unrolling(const sequential_circuit& circuit, sat_solver& solver, start from)
    : circuit_(circuit), solver_(solver), from_(from) {
    solver_.add_clause({true_variable});
}

// Asking for step t adds a row of zeros, one entry per node, for every step up to t that has none
// yet.
int& unrolling::slot(std::uint32_t node, std::size_t t) {
    while (steps_.size() <= t) {
        steps_.emplace_back(circuit_.graph().node_count(), 0);
    }
    return steps_[t][node];
}

int unrolling::literal_at(aig_literal literal, std::size_t t) {
    const int node = node_at(node_of(literal), t);
    return is_inverted(literal) ? -node : node;
}

// Depth-first walk: an entry stays on the stack until what it reads has a literal, then is looked
// at again and encoded. Slots hold the literal of the plain node; inversions are applied by the
// reader.
int unrolling::node_at(std::uint32_t root, std::size_t root_step) {
    const and_inverter_graph& graph = circuit_.graph();
    std::vector<std::pair<std::uint32_t, std::size_t>> pending{{root, root_step}};
    while (!pending.empty()) {
        // A copy, since the pushes below may reallocate the stack.
        const auto [node, t] = pending.back();
        // A node read twice can be pending twice; the later visit must drop it, not give it a
        // second variable.
        if (slot(node, t) != 0) {
            pending.pop_back();
            continue;
        }
        if (node == 0) {
            slot(node, t) = -true_variable;
            pending.pop_back();
            continue;
        }
        const int k = circuit_.register_of(node);
        if (k >= 0) {
            const circuit_register& r = circuit_.registers()[k];
            if (t == 0) {
                // A fixed initial value becomes a constant literal, while an unrolling from any
                // state ignores it and takes a fresh variable.
                slot(node, t) = r.starts_free || from_ == start::any_state ? next_variable_++
                                : r.initial                                ? true_variable
                                                                           : -true_variable;
                pending.pop_back();
            } else if (const int next = slot(node_of(r.next), t - 1); next != 0) {
                // The register shares the literal of its next-state logic, with no new variable or
                // clause: if that node is 7 at step t - 1 and the edge is inverted, the register
                // is -7 at step t.
                slot(node, t) = is_inverted(r.next) ? -next : next;
                pending.pop_back();
            } else {
                pending.emplace_back(node_of(r.next), t - 1);
            }
            continue;
        }
        if (!graph.is_and(node)) {
            // Neither constant, register nor AND: a free signal, independent at each step.
            slot(node, t) = next_variable_++;
            pending.pop_back();
            continue;
        }
        const int left = slot(node_of(graph.left(node)), t);
        const int right = slot(node_of(graph.right(node)), t);
        if (left == 0 || right == 0) {
            if (left == 0) {
                pending.emplace_back(node_of(graph.left(node)), t);
            }
            if (right == 0) {
                pending.emplace_back(node_of(graph.right(node)), t);
            }
            continue;
        }
        const int output = next_variable_++;
        add_and_clauses(solver_, output, is_inverted(graph.left(node)) ? -left : left,
                        is_inverted(graph.right(node)) ? -right : right);
        slot(node, t) = output;
        pending.pop_back();
    }
    return slot(root, root_step);
}

// A running conjunction, extended only as far as asked: for t = 2 held_ becomes c0, c0 AND c1,
// then that AND c2. Later calls with a smaller t reuse the stored entries.
int unrolling::constraints_held_until(std::size_t t) {
    if (circuit_.constraint() == and_inverter_graph::true_literal) {
        return true_variable;
    }
    while (held_.size() <= t) {
        // The size of held_ is the step being added, so steps are added in order without gaps.
        const int now = literal_at(circuit_.constraint(), held_.size());
        if (held_.empty()) {
            held_.push_back(now);
        } else {
            const int both = next_variable_++;
            add_and_clauses(solver_, both, held_.back(), now);
            held_.push_back(both);
        }
    }
    return held_[t];
}

// Being const, this encodes nothing. The stored literal may be negative, as for a register fed
// through an inversion, so the solver is asked for the literal's value, not the variable's.
bool unrolling::model_value(std::uint32_t node, std::size_t t) const {
    const int literal = t < steps_.size() ? steps_[t][node] : 0;
    return literal != 0 && solver_.value(literal);
}

run_choices unrolling::run_found(std::size_t steps) const {
    run_choices run;
    for (const circuit_register& r : circuit_.registers()) {
        // A register with a fixed initial value that was never encoded at step 0 gives false here
        // even if it starts at 1; this is harmless because a run reads the start only of registers
        // that start free.
        run.start.push_back(model_value(node_of(r.value), 0));
    }
    for (std::size_t t = 0; t < steps; ++t) {
        std::vector<bool> step;
        for (const circuit_free_signal& signal : circuit_.free_signals()) {
            step.push_back(model_value(node_of(signal.value), t));
        }
        run.free_values.push_back(std::move(step));
    }
    return run;
}
