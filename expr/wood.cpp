// The forest table: sizing and growth, copies that share unchanged equations, learning
// equations, and lookups.
#include "expr/wood.h"

#include "bdd/manager.h"
#include "expr/table_size.h"

#include <algorithm>
#include <iostream>
#include <iterator>

namespace {

// Keeps one equation slot per variable index and shares equations and index sets between forests
// until one of them writes. A shared equation counts its forests in holders, and the shared sets
// rely on shared_ptr use counts; the writable functions copy either kind when another forest still
// holds it. Learning an equation or replacing a right member also updates the reverse sets, which
// tell for a variable which equations depend on it. Slots from nb_bdd_vars up to capacity are
// spare, so variables added to the manager get usable slots only through update_bdd_vars().
const std::set<long> no_index;

} // namespace

Bddexpressionwood::Bddexpressionwood(bddpp_manager* manager)
    : manager(manager), defined_indexes(std::make_shared<std::set<long>>()),
      nb_bdd_vars(manager->nb_vars()) {
    // Doubling starts from 1, so 5 variables give 1, 2, 4, 8 and a capacity of 8.
    capacity = grown_capacity(1, nb_bdd_vars, "Bddexpression");
    exp_table.assign(capacity, nullptr);
    users.resize(capacity);
    late_dates.assign(capacity, 0);
}

Bddexpressionwood::Bddexpressionwood(Bddexpressionwood* source)
    : manager(source->manager), defined_indexes(source->defined_indexes),
      nb_bdd_vars(source->nb_bdd_vars), capacity(source->capacity), exp_table(source->exp_table),
      users(source->users), late_dates(source->late_dates), nb_level(source->nb_level) {
    // The table was copied as plain pointers, so each equation must count this forest as one more
    // holder; otherwise the first forest destroyed would delete equations the other still uses.
    for (long i = 0; i < nb_bdd_vars; ++i) {
        if (exp_table[i] != nullptr)
            ++exp_table[i]->holders;
    }
    // The manager may have gained variables since source was last brought up to date.
    update_bdd_vars();
}

Bddexpressionwood::~Bddexpressionwood() {
    // Equations hold bdd handles of the manager, so they are released before the manager can be
    // deleted.
    for (long i = 0; i < nb_bdd_vars; ++i)
        release(exp_table[i]);
    if (owns_manager)
        delete manager;
}

void Bddexpressionwood::own_manager() {
    owns_manager = true;
}

bdd Bddexpressionwood::New_var_last(const std::string& name) {
    bdd var = manager->New_var_last(name);
    update_bdd_vars();
    return var;
}

// Brings the table up to the manager's variable count and does nothing when it is already there.
// The table only grows, and a reallocation invalidates pointers obtained from Exp_table().
void Bddexpressionwood::update_bdd_vars() {
    long n = manager->nb_vars();
    if (nb_bdd_vars >= n)
        return;
    if (capacity < n) {
        capacity = grown_capacity(capacity, n, "Bddexpressionwood");
        exp_table.resize(capacity, nullptr);
        users.resize(capacity);
        late_dates.resize(capacity, 0);
        for (long i = 0; i < nb_bdd_vars; ++i) {
            if (exp_table[i] != nullptr)
                refresh_dependencies(i);
        }
    }
    // The slots of the new variables start with no equation, no users and date 0. With 3 known
    // variables and 5 in the manager, slots 3 and 4 are cleared.
    for (long i = nb_bdd_vars; i < n; ++i) {
        exp_table[i] = nullptr;
        users[i].reset();
        late_dates[i] = 0;
    }
    nb_bdd_vars = n;
}

// Files e under the index of its left variable, replacing any equation already there. The forest
// becomes a holder of e, so e may be deleted once its last forest releases it. Invalid input is
// reported and leaves the table unchanged.
void Bddexpressionwood::learn_expression(Bddexpression* e) {
    const char* header = "INTERNAL ERROR in Bddexpressionwood::learn_expression():\n";
    if (e == nullptr) {
        std::cerr << header << "no expression !!!\n\n";
        return;
    }
    long i = e->manager->Bdd_if_index(e->bdd_var);
    if (i < 0 || i >= e->manager->nb_vars()) {
        std::cerr << header
                  << (i < 0 ? "no left member in expression"
                            : "bdd variable doesn't exist in Bdd manager")
                  << "\n\n";
        return;
    }
    if (i >= nb_bdd_vars)
        update_bdd_vars();
    Bddexpression* q = exp_table[i];
    // Relearning the same object must stop here: releasing it first could drop its last holder and
    // delete it before it is stored again.
    if (q == e)
        return;
    if (q != nullptr) {
        // The old dependencies are read before release(), which may delete q.
        for (long d : q->dependances)
            remove_user(d, i);
        release(q);
    } else {
        writable_defined().insert(i);
    }
    exp_table[i] = e;
    ++e->holders;
    for (long d : e->dependances)
        add_user(d, i);
    // The level count only rises here; replacing an equation by one with an earlier date does not
    // lower it.
    nb_level = std::max({nb_level, e->early_date, late_dates[i]});
}

int Bddexpressionwood::exp_number() const {
    return static_cast<int>(defined_indexes->size());
}

// Counts n through the defined indexes in ascending order: with {2, 5, 9}, exp(1) returns the
// equation of slot 5. The result may be changed by the caller, so a shared equation is copied
// first.
Bddexpression* Bddexpressionwood::exp(int n) {
    if (n >= 0 && n < exp_number()) {
        auto it = defined_indexes->begin();
        std::advance(it, n);
        return expression_for_update(*it);
    }
    std::cerr << "ERROR in Bddexpressionwood::exp(): " << n << " bad number ...\n"
              << "possible: {";
    const char* separator = "";
    for (long i : *defined_indexes) {
        std::cerr << separator << i;
        separator = ",";
    }
    std::cerr << "}\n";
    return nullptr;
}

const Bddexpression* Bddexpressionwood::expression_at(long index) const {
    return holds(index) ? exp_table[index] : nullptr;
}

Bddexpression* Bddexpressionwood::expression_for_update(long index) {
    return holds(index) ? writable(index) : nullptr;
}

// Returns a reference in every case: an unknown index or a null entry gives the common empty set,
// so reading never allocates.
const std::set<long>& Bddexpressionwood::users_of(long index) const {
    if (index < 0 || index >= nb_bdd_vars || !users[index])
        return no_index;
    return *users[index];
}

long Bddexpressionwood::late_date(long index) const {
    return index >= 0 && index < nb_bdd_vars ? late_dates[index] : 0;
}

bool Bddexpressionwood::holds(long index) const {
    return index >= 0 && index < nb_bdd_vars && exp_table[index] != nullptr;
}

// The slot must hold an equation. When others hold it too, this forest gives up its share and
// stores a private copy with one holder, so a pointer read from the slot earlier may no longer be
// this forest's equation.
Bddexpression* Bddexpressionwood::writable(long index) {
    Bddexpression* e = exp_table[index];
    if (e->holders > 1) {
        --e->holders;
        e = new Bddexpression(*e, this);
        e->holders = 1;
        exp_table[index] = e;
    }
    return e;
}

// Creates the set for a null entry and clones one that another forest shares; a set held here
// alone is returned as it is.
std::set<long>& Bddexpressionwood::writable_users(long a) {
    shared_set& set = users[a];
    if (!set)
        set = std::make_shared<std::set<long>>();
    else if (set.use_count() > 1)
        set = std::make_shared<std::set<long>>(*set);
    return *set;
}

std::set<long>& Bddexpressionwood::writable_defined() {
    if (defined_indexes.use_count() > 1)
        defined_indexes = std::make_shared<std::set<long>>(*defined_indexes);
    return *defined_indexes;
}

// Gives up one hold and deletes the equation when it was the last; null is accepted, so empty
// slots need no test.
void Bddexpressionwood::release(Bddexpression* e) {
    if (e != nullptr && --e->holders == 0)
        delete e;
}

void Bddexpressionwood::add_user(long a, long i) {
    if (a >= 0 && a < nb_bdd_vars)
        writable_users(a).insert(i);
}

void Bddexpressionwood::remove_user(long a, long i) {
    // Testing for i first avoids cloning a shared set when there is nothing to erase.
    if (a >= 0 && a < nb_bdd_vars && users[a] && users[a]->count(i) != 0)
        writable_users(a).erase(i);
}

// Touches only the differences, so sets of unchanged variables stay shared. From {1, 3} to {3, 4},
// i leaves the users of 1, joins those of 4, and the set of 3 is not written.
void Bddexpressionwood::move_users(long i, const std::set<long>& before,
                                   const std::set<long>& after) {
    for (long r : before) {
        if (after.count(r) == 0)
            remove_user(r, i);
    }
    for (long a : after) {
        if (before.count(a) == 0)
            add_user(a, i);
    }
}

void Bddexpressionwood::refresh_dependencies(long index) {
    std::set<long> support = manager->set_of_index_depend_on(exp_table[index]->bdd_exp);
    if (support != exp_table[index]->dependances)
        writable(index)->dependances = std::move(support);
}

void Bddexpressionwood::set_right_member(long index, const bdd& f) {
    // The equation is made private before its dependencies are moved out, since a shared one would
    // lose them in the other forests too.
    Bddexpression* e = writable(index);
    std::set<long> before = std::move(e->dependances);
    e->bdd_exp = f;
    e->internal_build_dependances();
    // The reverse sets follow last, once both the old and the rebuilt dependencies are known.
    move_users(index, before, e->dependances);
}
