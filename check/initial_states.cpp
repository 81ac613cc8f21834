// Enumeration of the initial states, and the stop of a check that cannot enumerate them.
#include "check/initial_states.h"

#include <iostream>
#include <string>

#include "automaton/automaton.h"
#include "base/process.h"

bool enumerate_initial_states(b_automaton& automaton, std::size_t limit, std::vector<bdd>& states) {
    bddpp_manager* manager = automaton.manager_associe();
    std::vector<int> values(static_cast<std::size_t>(manager->nb_vars()), 2);
    automaton.etat_init(values.data());
    states.assign(1, automaton.bdd_etat_init());
    for (int k = 0; k < automaton.nb_state_vars(); ++k) {
        if (values[static_cast<std::size_t>(k)] != 2) {
            continue;
        }
        if (states.size() > limit / 2) {
            return false;
        }
        const bdd x = manager->Bdd_var_by_index(k);
        const std::size_t known = states.size();
        for (std::size_t i = 0; i < known; ++i) {
            states.push_back(manager->Bdd_and(states[i], x));
            states[i] = manager->Bdd_and(states[i], manager->Bdd_not(x));
        }
    }
    return states.size() <= limit;
}

void stop_on_free_registers(int free_registers, std::size_t limit) {
    std::cerr << free_registers
              << (free_registers == 1 ? " register starts free" : " registers start free")
              << ": exploration cannot enumerate the initial states within the limit of " << limit
              << " successor cases. --method ic3 decides this check." << std::endl;
    end_process(1);
}
