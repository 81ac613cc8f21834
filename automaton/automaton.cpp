// Construction and release of the automaton, its accessors and its initial state.
#include "automaton/automaton.h"

#include "automaton/declarations.h"
#include "automaton/successor_memory.h"
#include "bdd/manager.h"
#include "expr/wood.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace {

// The caller passes its own name in where, so that the message tells which accessor got the bad
// index. Negative indices are caught before the cast comparison, and execution goes on with "?".
std::string name_or_unknown(const std::vector<std::string>& names, int i, const char* where) {
    if (i >= 0 && i < static_cast<int>(names.size()))
        return names[i];
    std::cerr << "dans b_automaton::" << where << "() : indice hors limite !\n";
    return "?";
}

} // namespace

// Copies the names and initial values, so dec and init need not outlive the constructor; init must
// hold at least nb_state_vars entries. The forest itself is not copied, only its pointer.
b_automaton::b_automaton(b_autom_dec* dec, int* init, bdd assertion, bdd invariant)
    : state_var_names(dec->state_var_names), next_state_var_names(dec->next_state_var_names),
      input_names(dec->input_names), output_names(dec->output_names), local_names(dec->local_names),
      state_count(dec->nb_state_vars), input_count(dec->nb_inputs), output_count(dec->nb_outputs),
      local_count(dec->nb_locals), wood(dec->wood), initial_values(init, init + dec->nb_state_vars),
      assertion(std::move(assertion)), invariant(std::move(invariant)),
      successors(std::make_unique<successor_memory>()) {
    // From here on the forest belongs to the automaton. Without this flag, dec's destructor would
    // delete it a second time.
    dec->forest_taken = true;
    keep_outputs_registers_equations();
}

// Members are destroyed only after this body has run, when the manager is already gone with the
// forest. The handles are therefore emptied by hand first.
b_automaton::~b_automaton() {
    successors.reset();
    assertion = bdd();
    invariant = bdd();
    delete wood;
}

// Relies on the declaration layout. With 3 registers and 2 inputs, the next-state variables are 3
// to 5 and the outputs start at 2 * 3 + 2 = 8. A variable without an equation is skipped.
void b_automaton::keep_outputs_registers_equations() {
    auto keep = [this](long index) {
        if (Bddexpression* e = wood->expression_for_update(index))
            e->setUserType(1);
    };
    for (int k = 0; k < state_count; ++k)
        keep(state_count + k);
    for (int j = 0; j < output_count; ++j)
        keep(2 * state_count + input_count + j);
}

// Replaces the former list, but equations marked for it stay marked.
void b_automaton::set_constraint_variables(std::vector<long> variables) {
    constraints = std::move(variables);
    for (long variable : constraints) {
        if (Bddexpression* e = wood->expression_for_update(variable))
            e->setUserType(1);
    }
}

void b_automaton::set_reset(const reset_phase& phase) {
    reset_ = phase;
    // A negative index means there is no such variable; the phase is stored all the same.
    if (phase.done_variable < 0)
        return;
    if (Bddexpression* e = wood->expression_for_update(phase.done_variable))
        e->setUserType(1);
}

bddpp_manager* b_automaton::manager_associe() const {
    return wood->manager_associe();
}

std::string b_automaton::nom_input(int i) const {
    return name_or_unknown(input_names, i, "nom_input");
}

std::string b_automaton::nom_output(int i) const {
    return name_or_unknown(output_names, i, "nom_output");
}

std::list<std::string> b_automaton::state_vars_list() const {
    return {state_var_names.begin(), state_var_names.end()};
}

std::list<std::string> b_automaton::next_state_vars_list() const {
    return {next_state_var_names.begin(), next_state_var_names.end()};
}

bdd b_automaton::bdd_exp_ident_associe(const std::string& name) const {
    const Bddexpression* e = wood->expression_at(manager_associe()->Index_var_by_name(name));
    return e != nullptr ? e->bdd_exp : bdd();
}

// Register k is variable k. Initial values 1, 0, 2 give x0 and not x1, which covers two states; if
// every register starts free, the result is the constant one.
bdd b_automaton::bdd_etat_init() {
    bddpp_manager* manager = manager_associe();
    bdd state = manager->Bdd_one();
    for (int k = 0; k < state_count; ++k) {
        if (initial_values[k] == 2) {
            continue;
        }
        bdd x = manager->Bdd_var_by_index(k);
        state = manager->Bdd_and(state, initial_values[k] == 1 ? x : manager->Bdd_not(x));
    }
    return state;
}

int b_automaton::registers_starting_free() const {
    return static_cast<int>(std::count(initial_values.begin(), initial_values.end(), 2));
}

// The caller's array needs room for every variable of the forest, not just the registers. With
// registers 1 and 0 among 5 variables, it receives 1, 0, 2, 2, 2 and the result is 5.
int b_automaton::etat_init(int* values) {
    int n = wood->Nb_bdd_vars();
    for (int i = 0; i < n; ++i)
        values[i] = i < state_count ? initial_values[i] : 2;
    return n;
}
