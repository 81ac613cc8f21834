// The forest of a model's equations: one slot per variable index holding the equation that
// defines it, the reverse dependencies, the dates, and the simplifications the successor
// computation applies to working copies.
#pragma once

#include "bdd/handle.h"
#include "expr/expression.h"

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

class bddpp_manager;

class Bddexpressionwood {
public:
    // Empty forest over an existing manager, sized to its variables. The manager is not
    // owned unless own_manager() is called.
    explicit Bddexpressionwood(bddpp_manager* manager);
    // Copy of source over the same manager. Unchanged equations and sets stay shared
    // between the two forests until one of them writes to them, so a copy costs little.
    explicit Bddexpressionwood(Bddexpressionwood* source);
    ~Bddexpressionwood();
    Bddexpressionwood(const Bddexpressionwood&) = delete;
    Bddexpressionwood& operator=(const Bddexpressionwood&) = delete;

    // The forest deletes its manager when it is destroyed (after its own handles).
    void own_manager();
    bddpp_manager* manager_associe() const { return manager; }

    bdd New_var_last(const std::string& name);
    void update_bdd_vars();
    void learn_expression(Bddexpression* e);
    int exp_number() const;
    int Nb_bdd_vars() const { return static_cast<int>(nb_bdd_vars); }
    // The table by variable index, for reading; valid until the table grows.
    const Bddexpression* const* Exp_table() const { return exp_table.data(); }
    // The n-th equation in index order, or null with a message.
    Bddexpression* exp(int n);
    // The equation defining variable index, or null when there is none.
    const Bddexpression* expression_at(long index) const;
    // The same, for changing it: an equation shared with other copies is copied first.
    Bddexpression* expression_for_update(long index);

    long capacity_of_table() const { return capacity; }
    const std::set<long>& defined() const { return *defined_indexes; }
    const std::set<long>& users_of(long index) const;
    long late_date(long index) const;
    long levels() const { return nb_level; }

    // Dependencies and dates.
    void internal_global_build_dependances();
    std::set<long> up_dependances(long index, long depth, std::set<long>& start);
    void early_propagation(long index, long date);
    void late_propagation(long index, long date);
    long compute_dates();
    // Sets every early and late date and the number of levels back to 0, so that the next
    // compute_dates() dates the forest afresh.
    void forget_dates();
    std::list<long> earliest_sort() const;
    std::list<long> latest_sort() const;
    std::list<long> loop_detection();

    // Simplification.
    void reduce_expressions(bdd k, std::list<int>& keep);
    void constants_propagation(std::list<int>& keep);
    bdd reduce_proposition_by_assertion();

private:
    friend class Bddexpression;
    using shared_set = std::shared_ptr<std::set<long>>;

    bool holds(long index) const;
    // The equation of slot index made private to this forest, so that it can be written.
    Bddexpression* writable(long index);
    // The users set of a made private to this forest.
    std::set<long>& writable_users(long a);
    std::set<long>& writable_defined();
    void release(Bddexpression* e);
    void add_user(long a, long i);
    void remove_user(long a, long i);
    // Moves i from the users sets of before-only variables to those of after-only ones.
    void move_users(long i, const std::set<long>& before, const std::set<long>& after);
    // Recomputes the dependencies of slot index from its right member; an equation shared
    // with other copies is made private only when they actually change.
    void refresh_dependencies(long index);
    void set_right_member(long index, const bdd& f);
    bool raise_early_date(long index, long date);
    bool raise_late_date(long index, long date);

    bddpp_manager* manager;
    bool owns_manager = false;
    shared_set defined_indexes;
    long nb_bdd_vars = 0;
    long capacity = 1;
    std::vector<Bddexpression*> exp_table;
    // A null entry is an empty set.
    std::vector<shared_set> users;
    std::vector<long> late_dates;
    long nb_level = 0;
};
