// The backward check of "always false": from the set where the property is true, add pass
// after pass the states and inputs from which one step leads into the set, until the set
// stops growing or meets the initial state.
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "automaton/automaton.h"
#include "base/stop_request.h"
#include "bdd/bdd.h"
#include "check/checks.h"
#include "check/constraints.h"
#include "check/expanded_functions.h"
#include "check/initial_states.h"
#include "check/property.h"
#include "check/report.h"
#include "expr/expression.h"
#include "expr/wood.h"

namespace {

// What one step of a register does: its next-state variable and, when an equation defines
// that signal, the next-state function over registers and inputs.
struct register_step {
    bdd next_variable;
    bdd function; // empty: the register may take any next value
};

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

} // namespace

int check_backward_initial_state(bddpp_manager* manager, const bdd& initial_state, const bdd& set) {
    return manager->Bdd_is_zero_tautologic(manager->Bdd_and(set, initial_state)) ? 0 : 1;
}

int check_backward_always_false_property(std::string rst_name, b_automaton* automaton,
                                         std::list<std::string>, int index, check_run* run) {
    refuse_constraints(*automaton);
    bddpp_manager* manager = automaton->manager_associe();
    const std::string property = automaton->nom_output(index);
    const long registers = automaton->nb_state_vars();
    const bdd initial_state = initial_state_set(*automaton);
    const std::vector<long> table = exchange_table(automaton);

    // Registers and the property output are found by their place in the layout (register
    // k's next-state signal is variable R + k), whatever names the model gives them.
    const long output = output_variable_index(*automaton, index);
    std::vector<long> wanted{output};
    for (long k = 0; k < registers; ++k) {
        wanted.push_back(registers + k);
    }
    const std::map<long, bdd> functions = expanded_functions(automaton, wanted);
    std::vector<register_step> steps;
    for (long k = 0; k < registers; ++k) {
        const auto function = functions.find(registers + k);
        steps.push_back({manager->Bdd_var_by_index(registers + k),
                         function != functions.end() ? function->second : bdd()});
    }
    // An output that no equation defines stands for itself, a free variable.
    bdd current = manager->Bdd_var_by_name(property);
    if (output >= 0) {
        const auto function = functions.find(output);
        current =
            function != functions.end() ? function->second : manager->Bdd_var_by_index(output);
    }

    check_report report(rst_name, property, " IS ALWAYS FALSE (by backtrack approach)");
    std::ostream& out = report.stream();

    out << "PASS " << 1 << ": Property= ";
    Print_debug_bdd(out, current);
    out << std::endl;

    for (long pass = 2;; ++pass) {
        stop_if_requested();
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
