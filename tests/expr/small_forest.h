// A manager and a forest over it, with shorthands to name variables and define equations.
#pragma once

#include "bdd/manager.h"
#include "expr/wood.h"

#include <string>

struct small_forest {
    bddpp_manager manager;
    Bddexpressionwood wood{&manager};

    bdd var(const std::string& name) { return wood.New_var_last(name); }
    long index(const std::string& name) { return manager.Index_var_by_name(name); }
    bdd AND(const bdd& f, const bdd& g) { return manager.Bdd_and(f, g); }
    bdd OR(const bdd& f, const bdd& g) { return manager.Bdd_or(f, g); }
    bdd NOT(const bdd& f) { return manager.Bdd_not(f); }
    // Defines name := f; the forest owns the equation.
    Bddexpression* define(const std::string& name, const bdd& f, int type = 0) {
        auto* e = new Bddexpression(name, &wood, var(name), f, 0, 0);
        e->setUserType(type);
        return e;
    }
    const Bddexpression* at(const std::string& name) { return wood.expression_at(index(name)); }
};
