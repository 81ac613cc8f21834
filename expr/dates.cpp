// Reverse dependencies, transitive fan-in, early and late dates, the two evaluation orders
// and loop detection. Propagations walk explicit stacks, so a long chain or a loop (cut
// once a date passes twice the number of variables) cannot exhaust the call stack.
#include "expr/wood.h"

#include "bdd/manager.h"

#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

namespace {

using index_iterator = std::set<long>::const_iterator;

// Equation indexes ordered by a date, keeping only dates from 0 to the last level.
std::list<long> by_date(std::vector<std::pair<long, long>> dated, bool decreasing) {
    // The sort is stable, so equations of equal date keep the order they came in, which is by
    // increasing index. The callers have already dropped dates out of range.
    std::stable_sort(dated.begin(), dated.end(), [decreasing](const auto& a, const auto& b) {
        return decreasing ? a.first > b.first : a.first < b.first;
    });
    std::list<long> order;
    for (const auto& entry : dated)
        order.push_back(entry.second);
    return order;
}

} // namespace

void Bddexpressionwood::internal_global_build_dependances() {
    // All sets are emptied before any is filled: equation i may add itself to the users of a
    // higher index, and clearing that one later would lose the entry.
    for (long a = 0; a < nb_bdd_vars; ++a)
        users[a].reset();
    for (long i = 0; i < nb_bdd_vars; ++i) {
        if (exp_table[i] == nullptr)
            continue;
        refresh_dependencies(i);
        for (long d : exp_table[i]->dependances)
            add_user(d, i);
    }
}

// Indexes in start are part of the result and also count as visited. If 0 uses 1 and 2, and 2 uses
// 3, an empty start gives 1, 2 and 3; a start of {2} gives 1 and 2, as 2 is not followed. The
// index itself appears only if it is in start or a loop leads back to it.
std::set<long> Bddexpressionwood::up_dependances(long index, long depth, std::set<long>& start) {
    std::set<long> result = start;
    if (!holds(index))
        return result;
    struct step {
        const Bddexpression* e;
        index_iterator next;
        long depth;
    };
    std::vector<step> stack{{exp_table[index], exp_table[index]->dependances.begin(), depth}};
    while (!stack.empty()) {
        step& top = stack.back();
        if (top.next == top.e->dependances.end()) {
            stack.pop_back();
            continue;
        }
        long d = *top.next++;
        long below = top.depth + 1;
        if (!result.insert(d).second)
            continue;
        // The index stays in the result, but its own dependencies are not followed from here.
        if (top.depth >= nb_bdd_vars) {
            std::cerr << "WARNING in Bddexpressionwood::up_dependances():\n"
                      << "   possible infinite recursion due to a signals cycle\n";
            continue;
        }
        if (holds(d))
            stack.push_back({exp_table[d], exp_table[d]->dependances.begin(), below});
    }
    return result;
}

// Dates only grow, and nb_level stays at least one above the date just set. True means that the
// caller must go on to the users: the date rose, there are users, and the limit is not passed.
// With 4 variables, date 8 makes nb_level 9 and stops the walk.
bool Bddexpressionwood::raise_early_date(long index, long date) {
    if (!holds(index) || exp_table[index]->early_date >= date)
        return false;
    // The equation may be shared with other copies of the forest, so the date goes into a private
    // copy.
    writable(index)->early_date = date;
    nb_level = std::max(nb_level, date + 1);
    return nb_level <= 2 * nb_bdd_vars && users[index] && !users[index]->empty();
}

void Bddexpressionwood::early_propagation(long index, long date) {
    if (!raise_early_date(index, date))
        return;
    struct step {
        // Holding the shared set keeps it alive, and the iterator valid, for as long as the frame
        // is on the stack.
        shared_set users;
        index_iterator next;
        long date;
    };
    std::vector<step> stack{{users[index], users[index]->begin(), date + 1}};
    while (!stack.empty()) {
        step& top = stack.back();
        if (top.next == top.users->end()) {
            stack.pop_back();
            continue;
        }
        long u = *top.next++;
        long d = top.date;
        if (u < nb_bdd_vars && raise_early_date(u, d))
            stack.push_back({users[u], users[u]->begin(), d + 1});
    }
}

// A stored 0 means no date yet and is always replaced. A variable without an equation gets its
// date, but the result is false because there are no dependencies to follow.
bool Bddexpressionwood::raise_late_date(long index, long date) {
    if (index < 0 || index >= nb_bdd_vars)
        return false;
    if (late_dates[index] != 0 && late_dates[index] >= date)
        return false;
    late_dates[index] = date;
    nb_level = std::max(nb_level, date + 1);
    return holds(index) && nb_level <= 2 * nb_bdd_vars;
}

// The mirror of early_propagation: it walks from an equation to what it uses, so late dates grow
// towards the inputs.
void Bddexpressionwood::late_propagation(long index, long date) {
    if (!raise_late_date(index, date))
        return;
    struct step {
        const Bddexpression* e;
        index_iterator next;
        long date;
    };
    std::vector<step> stack{{exp_table[index], exp_table[index]->dependances.begin(), date + 1}};
    while (!stack.empty()) {
        step& top = stack.back();
        if (top.next == top.e->dependances.end()) {
            stack.pop_back();
            continue;
        }
        long d = *top.next++;
        long date_of_d = top.date;
        if (d < nb_bdd_vars && raise_late_date(d, date_of_d))
            stack.push_back({exp_table[d], exp_table[d]->dependances.begin(), date_of_d + 1});
    }
}

// Dates are the longest distances found. With 1 using 0 and 2 using 1, where 0 has no equation,
// the early dates are 0, 1, 2, the late dates 2, 1, 0, and the result is 3.
long Bddexpressionwood::compute_dates() {
    update_bdd_vars();
    long n = nb_bdd_vars;
    // A level other than 0 means the dates are already known; forget_dates must come first for
    // them to be computed again.
    if (nb_level != 0 || n == 0)
        return nb_level;
    // Late dates start afresh, while the early dates held by the equations stay as lower bounds.
    std::fill(late_dates.begin(), late_dates.begin() + n, 0);
    for (long i = 0; i < n; ++i) {
        if (users[i] && !users[i]->empty()) {
            shared_set users_of_i = users[i];
            for (long u : *users_of_i) {
                if (u >= n) {
                    std::cerr << "ERREUR dans compute_date(): nombre de variables trop grand :" << u
                              << ">= " << n << "\n";
                    continue;
                }
                long x = holds(i) ? exp_table[i]->early_date : 0;
                early_propagation(u, x + 1);
            }
        } else if (holds(i)) {
            // An equation without users starts no propagation, yet its own date must count: alone
            // with date 0 it gives one level.
            nb_level = std::max(nb_level, exp_table[i]->early_date + 1);
        }
        if (holds(i)) {
            std::set<long> dependencies = exp_table[i]->dependances;
            for (long d : dependencies) {
                if (d < n)
                    late_propagation(d, late_dates[i] + 1);
            }
        }
    }
    return nb_level;
}

void Bddexpressionwood::forget_dates() {
    for (long i : *defined_indexes) {
        // Skipping dates that are already 0 avoids a private copy of an equation that would not
        // change.
        if (exp_table[i]->early_date != 0)
            writable(i)->early_date = 0;
    }
    std::fill(late_dates.begin(), late_dates.begin() + nb_bdd_vars, 0);
    nb_level = 0;
}

// Without a loop, each equation comes after those it uses, as its early date is larger. Needs
// compute_dates first: at level 0 only equations of date 0 are listed.
std::list<long> Bddexpressionwood::earliest_sort() const {
    std::vector<std::pair<long, long>> dated;
    for (long j : *defined_indexes) {
        long date = exp_table[j]->early_date;
        if (date >= 0 && date <= nb_level)
            dated.emplace_back(date, j);
    }
    return by_date(std::move(dated), false);
}

// Largest late date first, which also puts an equation after those it uses.
std::list<long> Bddexpressionwood::latest_sort() const {
    std::vector<std::pair<long, long>> dated;
    for (long j : *defined_indexes) {
        long date = late_dates[j];
        if (date >= 0 && date <= nb_level)
            dated.emplace_back(date, j);
    }
    return by_date(std::move(dated), true);
}

std::list<long> Bddexpressionwood::loop_detection() {
    if (nb_level == 0)
        compute_dates();
    std::list<long> caught;
    long n = nb_bdd_vars;
    // Starting from early dates of 0, a loop-free chain of n variables reaches date n - 1 at most,
    // thus level n.
    if (nb_level <= n)
        return caught;
    // If 0 and 1 use each other and n is 2, the early dates climb to 4 and 3 before the cut, so
    // both are caught. Equations that a loop merely feeds can be caught too.
    for (long i : *defined_indexes) {
        if (i < n && (exp_table[i]->early_date > n || late_dates[i] > n))
            caught.push_back(i);
    }
    return caught;
}
