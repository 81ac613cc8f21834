// Small models for the check tests, built straight through the declaration table.
#include "test_model.h"

#include <list>
#include <stdexcept>

#include "expr/expression.h"
#include "expr/wood.h"

// Builds a model without a parser: the constructor hands the names to a declaration table, define
// adds one equation per call to that table's forest, and automaton turns the result into a sorted
// automaton. Every equation must be in before the first call of automaton, since later calls
// return the object already built.
test_model::test_model(const std::vector<latch_line>& latches, const std::set<std::string>& inputs,
                       const std::set<std::string>& outputs, const std::set<std::string>& locals) {
    std::list<std::string> registers;
    std::list<std::string> next_states;
    for (const latch_line& latch : latches) {
        registers.push_back(latch.name);
        next_states.push_back(latch.next);
        // Kept in the order of the registers and next states above, because the automaton receives
        // these values as a bare array without names.
        initial_values_.push_back(latch.initial_value);
    }
    std::set<std::string> input_set = inputs;
    std::set<std::string> output_set = outputs;
    std::set<std::string> local_set = locals;
    declarations_ =
        std::make_unique<b_autom_dec>(registers, next_states, input_set, output_set, local_set);
}

bddpp_manager* test_model::manager() const {
    return declarations_->manager_associe();
}

bdd test_model::var(const std::string& name) const {
    // A negative index marks a name that was not declared, so a misspelt signal ends the test with
    // its name before the lookup below.
    if (manager()->Index_var_by_name(name) < 0) {
        throw std::invalid_argument("undeclared signal " + name);
    }
    return manager()->Bdd_var_by_name(name);
}

void test_model::define(const std::string& name, const bdd& function) {
    new Bddexpression(name, declarations_->wood_associee(), var(name), function, 0, 0);
}

b_automaton* test_model::automaton() {
    if (!automaton_) {
        automaton_ = std::make_unique<b_automaton>(declarations_.get(), initial_values_.data(),
                                                   manager()->Bdd_one(), manager()->Bdd_zero());
        automaton_->sort();
    }
    return automaton_.get();
}

int test_model::output(const std::string& name) const {
    const std::vector<std::string>& names = declarations_->output_names;
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (names[j] == name) {
            return static_cast<int>(j);
        }
    }
    throw std::invalid_argument("no output " + name);
}
