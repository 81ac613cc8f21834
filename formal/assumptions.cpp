#include "formal/assumptions.h"

#include "automaton/automaton.h"
#include "proof/bmc.h"
#include "proof/circuit.h"

bool assumptions_hold_at_start(b_automaton& automaton) {
    if (automaton.constraint_variables().empty())
        return true;
    const sequential_circuit circuit(automaton);
    bmc_engine bmc(circuit);
    // A run of one step is the initial state alone; bmc keeps the constraints on it.
    return bmc.shortest_run(and_inverter_graph::true_literal, 1).has_value();
}
