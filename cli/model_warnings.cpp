// Finding the outputs and the register feeds that no equation defines. A register's feed
// may reach its signal through copies (a signal in several roles, a connection), which are
// followed back to the signal the model names.
#include "cli/model_warnings.h"

#include <set>

#include "automaton/automaton.h"
#include "bdd/bdd.h"
#include "expr/wood.h"
#include "proof/circuit.h"
#include "proof/equation_order.h"

namespace {

const char* const prefix = "trelvane-check: warning: ";

// The variable whose value register k takes after a step: its next-state signal, or the
// signal that signal copies, followed through every copy.
long feed_of(b_automaton& automaton, int k) {
    bddpp_manager& manager = *automaton.manager_associe();
    const Bddexpressionwood& forest = *automaton.wood_associee();
    long feed = automaton.nb_state_vars() + k;
    std::set<long> seen{feed};
    while (has_equation(automaton, feed)) {
        const bdd& function = forest.expression_at(feed)->bdd_exp;
        if (manager.Bdd_is_var(function) == 0) {
            break;
        }
        const long source = manager.Bdd_if_index(function);
        if (!seen.insert(source).second) {
            break;
        }
        feed = source;
    }
    return feed;
}

} // namespace

std::vector<std::string> missing_definition_warnings(b_automaton& automaton,
                                                     const std::vector<int>& outputs) {
    bddpp_manager& manager = *automaton.manager_associe();
    const long registers = automaton.nb_state_vars();
    const long first_input = 2 * registers;
    const long first_output = first_input + automaton.nb_inputs();
    std::vector<std::string> warnings;
    std::set<int> told;
    for (int j : outputs) {
        if (told.insert(j).second && !has_equation(automaton, first_output + j)) {
            warnings.push_back(prefix + std::string("output ") + automaton.nom_output(j) +
                               " has no .names block: it never has a value, so no check "
                               "verifies it");
        }
    }
    for (int k = 0; k < registers; ++k) {
        const long feed = feed_of(automaton, k);
        const bool given = feed < registers || (feed >= first_input && feed < first_output);
        if (!given && !has_equation(automaton, feed)) {
            const std::string name = model_name(manager.Name_var_by_index(k));
            warnings.push_back(prefix + model_name(manager.Name_var_by_index(feed)) +
                               ", which register " + name +
                               " takes at each step, has no .names block: " + name +
                               " holds its initial value only in the initial state and any "
                               "value after it, and the verdicts cover every such value");
        }
    }
    return warnings;
}
