// The symbolic automaton of one loaded model: its name tables and counts, its forest of
// equations (which owns the manager), the registers' initial values, and the operations
// that order, step and explore it.
#pragma once

#include "bdd/handle.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <vector>

class b_autom_dec;
class successor_memory;
struct successor_case;
struct split_layout;
class Bddexpressionwood;
class bddpp_manager;

// The steps that start a run from reset, when the model has them (netlist/reset.h): the
// checks start from the states they reach, and look at no transition before.
struct reset_phase {
    int steps = 0;            // 0: the model starts from its initial states
    long done_variable = -1;  // true from the first step after reset on
    long input_variable = -1; // the reset input
    bool active_high = true;
    bool hold_inactive = false; // the input is held inactive after reset
};

class b_automaton {
public:
    // Takes the forest of dec and the first nb_state_vars entries of init (1 or 0 for each
    // register, or 2 for a register that starts free: every value of it is an initial
    // one), then marks the next-state and output equations as kept.
    b_automaton(b_autom_dec* dec, int* init, bdd assertion, bdd invariant);
    // Releases every handle, then the forest and, through it, the manager.
    ~b_automaton();
    b_automaton(const b_automaton&) = delete;
    b_automaton& operator=(const b_automaton&) = delete;

    void keep_outputs_registers_equations();

    bddpp_manager* manager_associe() const;
    Bddexpressionwood* wood_associee() const { return wood; }
    int nb_state_vars() const { return state_count; }
    int nb_inputs() const { return input_count; }
    int nb_outputs() const { return output_count; }
    int nb_locals() const { return local_count; }
    // The name, or "?" with a message when i is out of range.
    std::string nom_input(int i) const;
    std::string nom_output(int i) const;
    std::list<std::string> state_vars_list() const;
    std::list<std::string> next_state_vars_list() const;

    // The right member defining the named variable, or an empty handle.
    bdd bdd_exp_ident_associe(const std::string& name) const;
    // The initial states as a cube over the registers that do not start free.
    bdd bdd_etat_init();
    // The initial state as a literal vector (2 beyond the registers, and for the registers
    // that start free); returns its length.
    int etat_init(int* values);
    // The number of registers that start free.
    int registers_starting_free() const;
    // The variables that must be 1 at every step of a run (invariant constraints): a run
    // ends at the first step where one is 0. Their equations are kept.
    const std::vector<long>& constraint_variables() const { return constraints; }
    void set_constraint_variables(std::vector<long> variables);
    // The reset phase; the equation of its done variable is kept.
    const reset_phase& reset() const { return reset_; }
    void set_reset(const reset_phase& phase);

    // Dates the equations afresh; returns the equations caught in or behind a loop.
    std::list<long> sort();

    // Symbolic successors of a state set, one case per entry (automaton/successors.cpp).
    // The cases of a state are kept and given again by later calls, until sort(); the
    // forest must not change in between.
    int evaluation_etats_suivants(bdd& state, bdd* conditions, bdd* next_states, bdd* outputs,
                                  int capacity = 1024);
    // The same cases in a list: false, with the list left unspecified, when the state has
    // more than limit cases (SIZE_MAX: no limit). Polls the stop request while it splits.
    bool successor_cases(const bdd& state, std::size_t limit, std::vector<successor_case>& cases);
    // The kept successor cases, for rolling back what a stopped check added.
    successor_memory& kept_successors() { return *successors; }
    // Explicit step and input sensitivity (automaton/explicit_step.cpp).
    int evaluation_etat_suivant(int* in, int report, int* out);
    std::list<bdd> sensibilite_entrees(bdd state, long index);

private:
    const split_layout& successor_layout();

    std::vector<std::string> state_var_names;
    std::vector<std::string> next_state_var_names;
    std::vector<std::string> input_names;
    std::vector<std::string> output_names;
    std::vector<std::string> local_names;
    int state_count;
    int input_count;
    int output_count;
    int local_count;
    Bddexpressionwood* wood;
    std::vector<int> initial_values;
    bdd assertion;
    bdd invariant;
    std::vector<long> constraints;
    reset_phase reset_;
    // Holds handles of the manager: released before the forest and its manager.
    std::unique_ptr<successor_memory> successors;
};
