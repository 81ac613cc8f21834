/*
 * Throws check_stopped when the automaton has invariant constraints; the backward check calls it
 * first, before creating its report.
 */
#include "check/constraints.h"

#include <string>

#include "automaton/automaton.h"
#include "base/stop_request.h"

void refuse_constraints(const b_automaton& automaton) {
    const std::size_t count = automaton.constraint_variables().size();
    if (count == 0) {
        return;
    }
    // A count of 1 takes the singular, 2 gives "2 invariant constraints".
    throw check_stopped("the model has " + std::to_string(count) +
                        (count == 1 ? " invariant constraint" : " invariant constraints") +
                        ": exploration does not read them. --method ic3 decides this check.");
}
