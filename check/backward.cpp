// The backward check of "always false": from the set where the property is true, add pass
// after pass the states and inputs from which one step leads into the set, until the set
// stops growing or meets the initial state.
#include <list>
#include <string>
#include <vector>

#include "automaton/automaton.h"
#include "bdd/bdd.h"
#include "check/checks.h"
#include "check/property.h"
#include "check/report.h"
#include "expr/expression.h"
#include "expr/wood.h"

namespace {

// Rewrites f over registers, inputs and undefined signals only: every signal that an
// equation defines is replaced by its equation, the signals farthest from the free
// variables first, so that each one is replaced once.
bdd substitute_defined_signals(b_automaton* automaton, const bdd& f) {
    bddpp_manager* manager = automaton->manager_associe();
    Bddexpressionwood* wood = automaton->wood_associee();
    wood->compute_dates();
    const std::list<long> order = wood->earliest_sort();
    bdd result = f;
    for (auto index = order.rbegin(); index != order.rend(); ++index) {
        if (*index < automaton->nb_state_vars()) {
            continue;
        }
        const bdd variable = manager->Bdd_var_by_index(*index);
        if (manager->Bdd_depends_on(result, variable)) {
            result = manager->Bdd_compose(result, variable, wood->expression_at(*index)->bdd_exp);
        }
    }
    return result;
}

// What one step of register j does: its next-state variable and, when an equation defines
// that signal, the next-state function over registers and inputs.
struct register_step {
    bdd next_variable;
    bdd function; // empty: the register may take any next value
};

// Registers are found by their place in the layout: register k's next-state signal is
// variable R + k, whatever names the model gives it.
std::vector<register_step> register_steps(b_automaton* automaton) {
    bddpp_manager* manager = automaton->manager_associe();
    const long registers = automaton->nb_state_vars();
    std::vector<register_step> steps;
    for (long k = 0; k < registers; ++k) {
        register_step step{manager->Bdd_var_by_index(registers + k), bdd()};
        if (const Bddexpression* e = automaton->wood_associee()->expression_at(registers + k)) {
            step.function = substitute_defined_signals(automaton, e->bdd_exp);
        }
        steps.push_back(step);
    }
    return steps;
}

// Exchanges each register with its next-state variable; every other variable stays.
std::vector<long> exchange_table(b_automaton* automaton) {
    const long registers = automaton->nb_state_vars();
    long size =
        2 * registers + automaton->nb_inputs() + automaton->nb_outputs() + automaton->nb_locals();
    if (size < automaton->manager_associe()->nb_vars()) {
        size = automaton->manager_associe()->nb_vars();
    }
    std::vector<long> table(size);
    for (long i = 0; i < size; ++i) {
        if (i < registers) {
            table[i] = registers + i;
        } else if (i < 2 * registers) {
            table[i] = i - registers;
        } else {
            table[i] = i;
        }
    }
    return table;
}

// The property set over registers, inputs and undefined signals. An output that no
// equation defines stands for itself, a free variable.
bdd property_set(b_automaton* automaton, int index, const std::string& property) {
    bddpp_manager* manager = automaton->manager_associe();
    const long variable = output_variable_index(*automaton, index);
    if (variable < 0) {
        return manager->Bdd_var_by_name(property);
    }
    if (const Bddexpression* e = automaton->wood_associee()->expression_at(variable)) {
        return substitute_defined_signals(automaton, e->bdd_exp);
    }
    return manager->Bdd_var_by_index(variable);
}

} // namespace

int check_backward_initial_state(bddpp_manager* manager, const bdd& initial_state, const bdd& set) {
    return manager->Bdd_is_zero_tautologic(manager->Bdd_reduce(set, initial_state)) ? 0 : 1;
}

int check_backward_always_false_property(std::string rst_name, b_automaton* automaton,
                                         std::list<std::string>, int index, check_run* run) {
    bddpp_manager* manager = automaton->manager_associe();
    const std::string property = automaton->nom_output(index);
    const long registers = automaton->nb_state_vars();
    const bdd initial_state = automaton->bdd_etat_init();
    const std::vector<register_step> steps = register_steps(automaton);
    const std::vector<long> table = exchange_table(automaton);

    check_report report(rst_name, property, " IS ALWAYS FALSE (by backtrack approach)");
    std::ostream& out = report.stream();

    bdd current = property_set(automaton, index, property);
    out << "PASS " << 1 << ": Property= ";
    Print_debug_bdd(out, current);
    out << std::endl;

    for (long pass = 2;; ++pass) {
        const bdd previous = current;
        // The inputs of the previous set belong to the step after this one: quantifying
        // them leaves a set of registers only, so this step takes fresh inputs.
        bdd step_back = manager->Bdd_replace_vars(
            manager->Bdd_keep_first_variables(previous, registers), table.data());
        for (const register_step& step : steps) {
            if (!step.function.empty()) {
                step_back = manager->Bdd_compose(step_back, step.next_variable, step.function);
            }
        }
        for (const register_step& step : steps) {
            if (step.function.empty()) {
                step_back = manager->Bdd_exist(step_back, step.next_variable);
            }
        }
        current = manager->Bdd_or(step_back, previous);
        out << "PASS " << pass << ": Property= ";
        Print_debug_bdd(out, current);
        out << std::endl;
        if (run != nullptr && run->progress) {
            run->progress(pass, 0);
        }
        if (current == previous || check_backward_initial_state(manager, initial_state, current)) {
            break;
        }
    }

    const int reached = check_backward_initial_state(manager, initial_state, current);
    if (reached) {
        out << "initial state reached: it exists a way to one or several states verifying the "
               "property ..."
            << std::endl;
    } else {
        out << "No covering of initial state: property always false!" << std::endl;
    }
    if (run != nullptr) {
        run->findings = 0;
        run->states = 0;
    }
    return reached ? 0 : 1;
}
