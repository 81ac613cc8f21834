// Symbolic successors of a state set: working copies of the forest are split on cubes of
// their first open equation, breadth first, until every equation of a copy is constant;
// each such copy is one case (input condition, successor state, outputs).
#include <deque>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "automaton/automaton.h"
#include "bdd/bdd.h"
#include "expr/wood.h"

namespace {

struct pending_copy {
    std::unique_ptr<Bddexpressionwood> wood;
    bdd condition;
};

// The disjoint path cubes of f, in the order in which Bdd_satisfy finds them.
std::vector<bdd> path_cubes(bddpp_manager* manager, const bdd& f) {
    std::vector<bdd> cubes;
    bdd remainder = f;
    while (!manager->Bdd_is_zero_tautologic(remainder)) {
        cubes.push_back(manager->Bdd_satisfy(remainder));
        remainder = manager->Bdd_and(remainder, manager->Bdd_not(cubes.back()));
    }
    return cubes;
}

// Reducing an equation under a non-cube assumption conjoins its cofactors by the
// assumption's path cubes; that stands for the equation on the whole assumption only when
// the cofactors agree. True when they agree for every equation of the forest.
bool cofactors_agree(bddpp_manager* manager, const Bddexpressionwood& wood, const bdd& assumption,
                     const std::vector<bdd>& cubes) {
    for (long index : wood.defined()) {
        const bdd& f = wood.expression_at(index)->bdd_exp;
        if (f.empty() || !manager->exists_common_variables(f, assumption)) {
            continue;
        }
        const bdd first = manager->Bdd_cube_reduce(f, cubes.front());
        for (std::size_t i = 1; i < cubes.size(); ++i) {
            if (manager->Bdd_cube_reduce(f, cubes[i]) != first) {
                return false;
            }
        }
    }
    return true;
}

// The cube of the constant equations in slots first .. first + count - 1 over the
// variables literal_first .. literal_first + count - 1; slots without equation add nothing.
// Built from the last variable up, so that each literal goes on top of the cube.
bdd constants_cube(bddpp_manager* manager, const Bddexpressionwood& wood, long first, long count,
                   long literal_first) {
    bdd cube = manager->Bdd_one();
    for (long k = count - 1; k >= 0; --k) {
        const Bddexpression* e = wood.expression_at(first + k);
        if (e == nullptr) {
            continue;
        }
        if (manager->Bdd_is_zero_tautologic(e->bdd_exp)) {
            cube = manager->Bdd_and(manager->Bdd_not(manager->Bdd_var_by_index(literal_first + k)),
                                    cube);
        } else if (manager->Bdd_is_one_tautologic(e->bdd_exp)) {
            cube = manager->Bdd_and(manager->Bdd_var_by_index(literal_first + k), cube);
        }
    }
    return cube;
}

} // namespace

int b_automaton::evaluation_etats_suivants(bdd& state, bdd* conditions, bdd* next_states,
                                           bdd* outputs, int capacity) {
    bddpp_manager* manager = manager_associe();
    const long registers = nb_state_vars();
    const long first_output = 2 * registers + nb_inputs();
    std::list<int> keep{1};

    std::deque<pending_copy> queue;
    auto first = std::make_unique<Bddexpressionwood>(wood_associee());
    first->reduce_expressions(state, keep);
    queue.push_back({std::move(first), manager->Bdd_one()});

    int n = 0;
    while (!queue.empty()) {
        pending_copy current = std::move(queue.front());
        queue.pop_front();
        const bdd d = current.wood->reduce_proposition_by_assertion();
        if (manager->Bdd_is_one_tautologic(d)) {
            conditions[n] = current.condition;
            next_states[n] = constants_cube(manager, *current.wood, registers, registers, 0);
            outputs[n] =
                constants_cube(manager, *current.wood, first_output, nb_outputs(), first_output);
            // Once the arrays are full the caller gives up: stop splitting.
            if (++n == capacity) {
                return n;
            }
            continue;
        }

        const bdd not_d = manager->Bdd_not(d);
        auto negated = std::make_unique<Bddexpressionwood>(current.wood.get());
        current.wood->reduce_expressions(d, keep);
        queue.push_back({std::move(current.wood), manager->Bdd_and(d, current.condition)});

        std::vector<bdd> cubes;
        if (!manager->Bdd_is_cube(not_d)) {
            cubes = path_cubes(manager, not_d);
        }
        if (cubes.empty() || cofactors_agree(manager, *negated, not_d, cubes)) {
            negated->reduce_expressions(not_d, keep);
            queue.push_back({std::move(negated), manager->Bdd_and(not_d, current.condition)});
            continue;
        }
        // One copy per path cube of NOT d, so that every equation keeps its own value on
        // each part of the case.
        for (std::size_t i = 0; i < cubes.size(); ++i) {
            auto part = i + 1 < cubes.size() ? std::make_unique<Bddexpressionwood>(negated.get())
                                             : std::move(negated);
            part->reduce_expressions(cubes[i], keep);
            queue.push_back({std::move(part), manager->Bdd_and(cubes[i], current.condition)});
        }
    }
    return n;
}
