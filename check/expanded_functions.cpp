// Signals' functions with every equation they read replaced by its own function.
#include "check/expanded_functions.h"

#include <set>

#include "automaton/automaton.h"
#include "bdd/bdd.h"
#include "expr/expression.h"
#include "expr/wood.h"

// Expands signals' equations in two passes: the first gathers the signals that the wanted ones
// depend on, the second walks the wood in its sorted order and composes already expanded functions
// into each equation. A wanted index without an equation adds nothing to the cone.
std::map<long, bdd> expanded_functions(b_automaton* automaton, const std::vector<long>& wanted) {
    bddpp_manager* manager = automaton->manager_associe();
    Bddexpressionwood* wood = automaton->wood_associee();
    std::set<long> cone;
    for (long index : wanted) {
        if (wood->expression_at(index) != nullptr) {
            std::set<long> start{index};
            const std::set<long> reads = wood->up_dependances(index, 0, start);
            cone.insert(reads.begin(), reads.end());
        }
    }
    wood->compute_dates();
    std::map<long, bdd> functions;
    for (long index : wood->earliest_sort()) {
        if (index < automaton->nb_state_vars() || cone.count(index) == 0) {
            continue;
        }
        const Bddexpression* e = wood->expression_at(index);
        bdd f = e->bdd_exp;
        // One pass over the reads is enough, because a substituted function was itself expanded
        // earlier. A read with no entry, such as a register or an input, stays a variable.
        for (long read : e->dependances) {
            const auto known = functions.find(read);
            if (known != functions.end()) {
                f = manager->Bdd_compose(f, manager->Bdd_var_by_index(read), known->second);
            }
        }
        functions.emplace(index, f);
    }
    return functions;
}
