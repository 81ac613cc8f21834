#include "check/constraints.h"

#include <iostream>

#include "automaton/automaton.h"
#include "base/process.h"

void refuse_constraints(const b_automaton& automaton) {
    const std::size_t count = automaton.constraint_variables().size();
    if (count == 0) {
        return;
    }
    std::cerr << "the model has " << count
              << (count == 1 ? " invariant constraint" : " invariant constraints")
              << ": exploration does not read them. --method ic3 decides this check."
              << std::endl;
    end_process(1);
}
