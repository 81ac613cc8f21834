// One equation of a model: a named variable (the left member) defined by a function over
// other variables of the same manager (the right member), as held by a Bddexpressionwood.
#pragma once

#include "bdd/handle.h"

#include <ostream>
#include <set>
#include <string>

class Bddexpressionwood;
class bddpp_manager;

class Bddexpression {
public:
    // Builds the equation var = exp and enters it into wood, which then owns it.
    Bddexpression(std::string name, Bddexpressionwood* wood, bdd var, bdd exp, long early,
                  long late);
    // A copy of source made for wood (which shares source's manager); not entered into
    // wood's table.
    Bddexpression(Bddexpressionwood* wood, Bddexpression& source);
    Bddexpression(const Bddexpression&) = delete;
    Bddexpression& operator=(const Bddexpression&) = delete;

    // dependances := the variable indexes in the support of bdd_exp.
    void internal_build_dependances();
    // Brings the forest up to date with its manager first.
    void build_normal_dependances();
    // dependances plus the index of the defined variable.
    std::set<long> set_of_index_used_variables() const;
    int setUserType(int t);

    std::string name;
    bdd bdd_var;
    bdd bdd_exp;
    long w = 1;
    std::set<long> dependances;
    long early_date = 0;
    int user_type = 0;

private:
    friend class Bddexpressionwood;
    friend std::ostream& operator<<(std::ostream& stream, const Bddexpression& e);

    // The forest keeps one object for an equation that several copies of a forest hold
    // unchanged; this makes the private copy a forest writes into.
    Bddexpression(const Bddexpression& source, Bddexpressionwood* wood);

    Bddexpressionwood* wood;
    bddpp_manager* manager;
    // Number of forest tables holding this equation (copies share unchanged equations).
    int holders = 0;
};

// "(address) <name> [type:t]var = sum of products  weight: w usertype: t", no line end.
std::ostream& operator<<(std::ostream& stream, const Bddexpression& e);
