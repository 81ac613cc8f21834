// Small models for the check tests, built straight through the declaration table and the
// forest: latches with their initial values, inputs, outputs, locals and equations.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "automaton/automaton.h"
#include "automaton/declarations.h"
#include "bdd/bdd.h"

struct latch_line {
    std::string name;  // the register
    std::string next;  // the signal that feeds it
    int initial_value; // 0 or 1, or 2 when the register starts free
};

class test_model {
public:
    test_model(const std::vector<latch_line>& latches, const std::set<std::string>& inputs,
               const std::set<std::string>& outputs, const std::set<std::string>& locals = {});

    bddpp_manager* manager() const;
    // The positive literal of a declared signal.
    bdd var(const std::string& name) const;
    // Enters the equation name = function.
    void define(const std::string& name, const bdd& function);
    // Builds and orders the automaton once every equation is in; the model keeps it.
    b_automaton* automaton();
    // The position of an output in the output order.
    int output(const std::string& name) const;

private:
    std::unique_ptr<b_autom_dec> declarations_;
    std::vector<int> initial_values_;
    std::unique_ptr<b_automaton> automaton_;
};
