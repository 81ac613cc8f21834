// Enumeration of the initial states, and the stop of a check that cannot enumerate them.
#include "check/initial_states.h"

#include <iostream>
#include <map>
#include <string>

#include "automaton/automaton.h"
#include "base/process.h"
#include "check/expanded_functions.h"

namespace {

// The states one step leads to from `states`, whatever the inputs: each register's next
// value is its function, or any value without one.
bdd image(bddpp_manager& manager, const bdd& states, const std::map<long, bdd>& functions,
          long registers) {
    // The relation ties current registers and inputs to the next-state variables at registers + k.
    // A register without a function adds no constraint, so its next value may be 0 or 1.
    bdd relation = states;
    for (long k = 0; k < registers; ++k) {
        const auto function = functions.find(registers + k);
        if (function != functions.end()) {
            relation =
                manager.Bdd_and(relation, manager.Bdd_xnor(manager.Bdd_var_by_index(registers + k),
                                                           function->second));
        }
    }
    // Each register changes places with its next-state variable; the rest is let go.
    std::vector<long> exchange(static_cast<std::size_t>(manager.nb_vars()));
    // With 3 registers, indices 0 to 2 trade places with 3 to 5, and index 6 onwards maps to
    // itself.
    for (long i = 0; i < static_cast<long>(exchange.size()); ++i) {
        exchange[static_cast<std::size_t>(i)] = i < registers       ? i + registers
                                                : i < 2 * registers ? i - registers
                                                                    : i;
    }
    // The exchange has to come first: it moves the next-state values to the indices below
    // `registers`, the ones kept here, so the result is again a set over current registers and can
    // feed the next step.
    return manager.Bdd_keep_first_variables(manager.Bdd_replace_vars(relation, exchange.data()),
                                            registers);
}

} // namespace

bdd initial_state_set(b_automaton& automaton) {
    bdd states = automaton.bdd_etat_init();
    const int steps = automaton.reset().steps;
    if (steps == 0) {
        return states;
    }
    const long registers = automaton.nb_state_vars();
    std::vector<long> next_signals;
    for (long k = 0; k < registers; ++k) {
        next_signals.push_back(registers + k);
    }
    // The functions do not depend on the step, so they are built once and serve every image.
    const std::map<long, bdd> functions = expanded_functions(&automaton, next_signals);
    for (int step = 0; step < steps; ++step) {
        // Each image replaces the set instead of being added to it: the result holds the states
        // after exactly `steps` steps, not those passed on the way.
        states = image(*automaton.manager_associe(), states, functions, registers);
    }
    return states;
}

bool enumerate_initial_states(b_automaton& automaton, std::size_t limit, std::vector<bdd>& states) {
    bddpp_manager* manager = automaton.manager_associe();
    if (automaton.reset().steps > 0) {
        // Reset may leave some registers free and fix others together: each state is one
        // value of every register.
        states.assign(1, initial_state_set(automaton));
        // Splits the set register by register. The parts are disjoint and not empty, so their
        // number never falls from one register to the next, and passing the limit midway already
        // settles the answer. For the set {00, 11}, the first register gives two parts and the
        // second still two, as 01 and 10 are empty.
        for (int k = 0; k < automaton.nb_state_vars(); ++k) {
            const bdd x = manager->Bdd_var_by_index(k);
            std::vector<bdd> split;
            for (const bdd& state : states) {
                for (const bdd& part :
                     {manager->Bdd_and(state, x), manager->Bdd_and(state, manager->Bdd_not(x))}) {
                    // Empty parts must go: they are not states, and keeping them would double the
                    // list at every register.
                    if (!manager->Bdd_is_zero_tautologic(part)) {
                        split.push_back(part);
                    }
                }
            }
            if (split.size() > limit) {
                return false;
            }
            states = std::move(split);
        }
        return true;
    }
    std::vector<int> values(static_cast<std::size_t>(manager->nb_vars()), 2);
    automaton.etat_init(values.data());
    states.assign(1, automaton.bdd_etat_init());
    for (int k = 0; k < automaton.nb_state_vars(); ++k) {
        // The value 2 marks a free register; one fixed at 0 or 1 is already settled in the
        // starting cube.
        if (values[static_cast<std::size_t>(k)] != 2) {
            continue;
        }
        // Tests before doubling, so the list never outgrows the limit. With a limit of 5, two
        // states may become four, but four are refused since eight would not fit.
        if (states.size() > limit / 2) {
            return false;
        }
        const bdd x = manager->Bdd_var_by_index(k);
        // The count is taken before the loop because the loop appends to the same list; the new
        // halves already have this register set.
        const std::size_t known = states.size();
        for (std::size_t i = 0; i < known; ++i) {
            // The half with x at 1 is appended first, since the next line overwrites the cube it
            // is made from.
            states.push_back(manager->Bdd_and(states[i], x));
            states[i] = manager->Bdd_and(states[i], manager->Bdd_not(x));
        }
    }
    // Matters only when no register is free: the single state still has to fit, which a limit of 0
    // denies.
    return states.size() <= limit;
}

void stop_on_free_registers(int free_registers, std::size_t limit) {
    std::cerr << free_registers
              << (free_registers == 1 ? " register starts free" : " registers start free")
              << ": exploration cannot enumerate the initial states within the limit of " << limit
              << " successor cases. --method ic3 decides this check." << std::endl;
    end_process(1);
}

void stop_on_reset_states(std::size_t limit) {
    std::cerr << "the states after reset are more than the limit of " << limit
              << " successor cases: exploration cannot enumerate them. --method ic3 decides this "
                 "check."
              << std::endl;
    end_process(1);
}
