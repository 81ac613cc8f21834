// A declaration table built from name lists, with shorthands to define equations and to
// build the automaton over it.
#pragma once

#include "automaton/automaton.h"
#include "automaton/declarations.h"
#include "bdd/manager.h"
#include "expr/wood.h"

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct declared_model {
    std::list<std::string> registers;
    std::list<std::string> next_states;
    std::set<std::string> inputs;
    std::set<std::string> outputs;
    std::set<std::string> locals;
    // Declared last because members are built in declaration order and the table is made from the
    // lists above.
    std::unique_ptr<b_autom_dec> dec;

    declared_model(std::list<std::string> r, std::list<std::string> n, std::set<std::string> i,
                   std::set<std::string> o, std::set<std::string> l)
        : registers(std::move(r)), next_states(std::move(n)), inputs(std::move(i)),
          outputs(std::move(o)), locals(std::move(l)),
          dec(std::make_unique<b_autom_dec>(registers, next_states, inputs, outputs, locals)) {}

    bddpp_manager& manager() { return *dec->manager_associe(); }
    Bddexpressionwood& wood() { return *dec->wood_associee(); }
    bdd v(const std::string& name) { return manager().Bdd_var_by_name(name); }
    long index(const std::string& name) { return dec->ident_associe(name); }
    // The name must already be declared. The new expression is not kept here; it is reached
    // afterwards through the forest it was given. Defining a name again puts the new function in
    // place of the old one.
    void define(const std::string& name, const bdd& f) {
        new Bddexpression(name, &wood(), v(name), f, 0, 0);
    }
    // Values follow the order of the registers; missing ones become 0 and surplus ones are cut.
    // The extra slot keeps the array non-empty when there are no registers. With two registers,
    // {1, 0} becomes {1, 0, 0}. The table stays owned by dec, so the model must be kept for as
    // long as the automaton is used.
    std::unique_ptr<b_automaton> automaton(std::vector<int> init = {}) {
        init.resize(registers.size() + 1, 0);
        return std::make_unique<b_automaton>(dec.get(), init.data(), manager().Bdd_one(),
                                             manager().Bdd_zero());
    }
};
