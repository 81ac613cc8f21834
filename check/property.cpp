// Where the checks find the property output among the model's variables.
#include "check/property.h"

#include "automaton/automaton.h"

long output_variable_index(const b_automaton& automaton, int index) {
    if (index < 0 || index >= automaton.nb_outputs()) {
        return -1;
    }
    return 2L * automaton.nb_state_vars() + automaton.nb_inputs() + index;
}
