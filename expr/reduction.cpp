// Simplification of a forest under an assumption: reduction of the right members,
// propagation of constant equations, and the choice of the next case to split on.
#include "expr/wood.h"

#include "bdd/manager.h"

#include <algorithm>
#include <map>
#include <vector>

void Bddexpressionwood::reduce_expressions(bdd k, std::list<int>& keep) {
    // Only equations that use a variable of k can change: the others keep their right
    // member, their dependencies and their users, so they stay shared with other copies.
    std::set<long> touched;
    for (long v : manager->set_of_index_depend_on(k)) {
        if (v < nb_bdd_vars && users[v])
            touched.insert(users[v]->begin(), users[v]->end());
    }
    for (long i : touched) {
        if (!holds(i) || exp_table[i]->bdd_exp.empty())
            continue;
        bdd reduced = manager->Bdd_reduce(exp_table[i]->bdd_exp, k);
        if (reduced != exp_table[i]->bdd_exp)
            set_right_member(i, reduced);
    }
    constants_propagation(keep);
}

void Bddexpressionwood::constants_propagation(std::list<int>& keep) {
    // A constant equation that some equation uses is substituted into its users, which may
    // make them constant in turn. Each index acts once. The users sets are those found on
    // entry until the end (only an acting index loses its own), then they are brought up
    // to date with the dependencies that changed.
    auto ready_to_act = [this](long i) {
        return holds(i) && users[i] && !users[i]->empty() &&
               manager->Bdd_is_tautology(exp_table[i]->bdd_exp) != 0;
    };
    std::set<long> ready;
    for (long i : *defined_indexes) {
        if (ready_to_act(i))
            ready.insert(i);
    }
    std::map<long, std::set<long>> dependencies_on_entry;
    std::vector<long> removed;
    while (!ready.empty()) {
        long i = *ready.begin();
        ready.erase(ready.begin());
        Bddexpression* p = exp_table[i];
        bdd literal = manager->Bdd_var_by_index(i);
        if (manager->Bdd_is_tautology(p->bdd_exp, 1) == 0)
            literal = manager->Bdd_not(literal);
        shared_set users_of_i = std::move(users[i]);
        for (long u : *users_of_i) {
            if (!holds(u))
                continue;
            bdd reduced = manager->Bdd_reduce(exp_table[u]->bdd_exp, literal);
            if (reduced == exp_table[u]->bdd_exp)
                continue;
            Bddexpression* q = writable(u);
            dependencies_on_entry.try_emplace(u, q->dependances);
            q->bdd_exp = reduced;
            q->internal_build_dependances();
            if (ready_to_act(u))
                ready.insert(u);
        }
        if (std::find(keep.begin(), keep.end(), p->user_type) == keep.end()) {
            release(p);
            exp_table[i] = nullptr;
            removed.push_back(i);
        }
    }
    for (const auto& [u, before] : dependencies_on_entry)
        move_users(u, before, holds(u) ? exp_table[u]->dependances : std::set<long>());
    if (!removed.empty()) {
        std::set<long>& defined = writable_defined();
        for (long i : removed)
            defined.erase(i);
    }
}

bdd Bddexpressionwood::reduce_proposition_by_assertion() {
    // The first non-constant equation in latest_sort() order: the largest late date not
    // above the last level, ties to the smallest index.
    long chosen = -1;
    for (long j : *defined_indexes) {
        long date = late_dates[j];
        if (date < 0 || date > nb_level || manager->Bdd_is_tautology(exp_table[j]->bdd_exp))
            continue;
        if (chosen < 0 || date > late_dates[chosen])
            chosen = j;
    }
    if (chosen < 0)
        return manager->Bdd_one();
    return manager->Bdd_one_implicant(exp_table[chosen]->bdd_exp);
}
