// Our engine seen through the interface that build_queens expects.
#pragma once

#include "bdd/bdd.h"

#include <string>

// Forwards the builder's operations to a manager held by reference, which must outlive this
// object. Each call of variable requests a new last variable, so build_queens asks once per square
// and keeps the results.
class trelvane_queens_engine {
public:
    using function = bdd;
    explicit trelvane_queens_engine(bddpp_manager& manager) : manager_(manager) {}

    bdd variable(int square) { return manager_.New_var_last("q" + std::to_string(square)); }
    bdd one() { return manager_.Bdd_one(); }
    bdd zero() { return manager_.Bdd_zero(); }
    bdd conjoin(const bdd& a, const bdd& b) { return manager_.Bdd_and(a, b); }
    bdd disjoin(const bdd& a, const bdd& b) { return manager_.Bdd_or(a, b); }
    bdd negate(const bdd& a) { return manager_.Bdd_not(a); }

private:
    bddpp_manager& manager_;
};
