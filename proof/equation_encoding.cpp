// Equations encoded on first use, per step; a register read at a later step stands for the
// next value of the step before, whose cone is encoded with it.
#include "proof/equation_encoding.h"

#include "automaton/automaton.h"
#include "base/stop_request.h"
#include "bdd/bdd.h"
#include "expr/wood.h"
#include "proof/sat_solver.h"

// Sets up the numbering that the rest relies on: with 10 model variables, step 0 uses solver
// variables 2 to 11 and the first fresh one is 12. Fresh numbers go to later steps, diagram nodes
// and callers alike, all from one counter.
equation_encoding::equation_encoding(b_automaton& automaton, sat_solver& solver)
    : manager_(*automaton.manager_associe()), forest_(*automaton.wood_associee()), solver_(solver),
      registers_(automaton.nb_state_vars()), next_variable_(manager_.nb_vars() + 2) {
    solver_.add_clause({true_variable});
}

// A register after step 0 has no variable of its own. With 3 registers, register 1 at step 1 is
// model variable 4 at step 0, hence solver variable 6.
int equation_encoding::variable(long model_variable, int step) {
    if (step == 0) {
        return static_cast<int>(model_variable) + 2;
    }
    if (model_variable < registers_) {
        return variable(registers_ + model_variable, step - 1);
    }
    // The 0 is a placeholder, replaced only when the pair is new.
    auto [known, added] = later_variables_.emplace(std::make_pair(step, model_variable), 0);
    if (added) {
        known->second = next_variable_++;
    }
    return known->second;
}

void equation_encoding::encode_cone(const std::vector<long>& roots, int step) {
    std::vector<std::pair<int, long>> pending;
    for (long root : roots) {
        pending.emplace_back(step, root);
    }
    while (!pending.empty()) {
        const auto [t, v] = pending.back();
        pending.pop_back();
        // A register at step 0 ends the walk and stays unconstrained; its possible values are for
        // the caller to restrict.
        if (v < registers_) {
            if (t > 0) {
                pending.emplace_back(t - 1, registers_ + v);
            }
            continue;
        }
        // The record lasts between calls, so overlapping cones add each equation once per step.
        if (!visited_.emplace(t, v).second) {
            continue;
        }
        const Bddexpression* equation = forest_.expression_at(v);
        if (equation == nullptr || equation->bdd_exp.empty()) {
            continue;
        }
        stop_if_requested();
        const int defined = of(equation->bdd_exp, t);
        // Together the two clauses make the variable equal to its equation's diagram.
        solver_.add_clause({-variable(v, t), defined});
        solver_.add_clause({variable(v, t), -defined});
        for (long read : manager_.set_of_index_depend_on(equation->bdd_exp)) {
            pending.emplace_back(t, read);
        }
    }
}

// Ignores steps and adds nothing to the solver. The set of seen variables stops registers that
// feed each other from looping, and the ordered set returns the cone in increasing order.
std::vector<long> equation_encoding::register_cone(const std::vector<long>& roots) {
    std::set<long> seen;
    std::set<long> cone;
    std::vector<long> pending = roots;
    while (!pending.empty()) {
        const long v = pending.back();
        pending.pop_back();
        if (!seen.insert(v).second) {
            continue;
        }
        if (v < registers_) {
            cone.insert(v);
            pending.push_back(registers_ + v);
            continue;
        }
        const Bddexpression* equation = forest_.expression_at(v);
        if (equation != nullptr && !equation->bdd_exp.empty()) {
            const std::set<long> reads = manager_.set_of_index_depend_on(equation->bdd_exp);
            pending.insert(pending.end(), reads.begin(), reads.end());
        }
    }
    return {cone.begin(), cone.end()};
}

int equation_encoding::of(const bdd& f, int step) {
    const int node = of_node(f.node(), step);
    return f.link() == 1 ? node : -node;
}

// Returns a variable equal to the node's function at that step. The same node at another step
// reads other variables, so the memory is keyed by both.
int equation_encoding::of_node(bdd_node* node, int step) {
    if (node == manager_.constant_node()) {
        return true_variable;
    }
    auto known = nodes_.find({step, node});
    if (known != nodes_.end()) {
        return known->second;
    }
    const bdd f(&manager_, 1, node);
    const int x = variable(manager_.Bdd_if_index(f), step);
    const int when_true = of(manager_.Bdd_then(f), step);
    const int when_false = of(manager_.Bdd_else(f), step);
    const int n = next_variable_++;
    // When x is true the first two clauses make n equal to when_true; when x is false the last two
    // make it equal to when_false.
    solver_.add_clause({-x, -when_true, n});
    solver_.add_clause({-x, when_true, -n});
    solver_.add_clause({x, -when_false, n});
    solver_.add_clause({x, when_false, -n});
    nodes_.emplace(std::make_pair(step, node), n);
    return n;
}
