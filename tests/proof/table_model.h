// Small models given by their behaviour on every state and input valuation, for circuits
// whose logic is easier to state as a function than as gates: registers r0.., inputs i0..
// (bit k of a state or input number), next-state signals n0.., outputs named freely.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_model.h"

struct table_behaviour {
    int registers = 0;
    int inputs = 0;
    unsigned initial_state = 0;
    std::vector<std::string> outputs; // in increasing name order, as the model lists them
    std::function<unsigned(unsigned state, unsigned inputs)> next;
    std::function<bool(int output, unsigned state, unsigned inputs)> output;
};

std::unique_ptr<test_model> build_table_model(const table_behaviour& behaviour);

// The number of steps of a shortest run from the initial state whose last step gives
// output `output` the value, by breadth-first search; 0 when there is none.
int shortest_run_steps(const table_behaviour& behaviour, int output, bool value);

// Counts 0 to 9 and back to 0; the unreachable counts 10 to 15 form a cycle through 12.
// Output "twelve" is never 1, but no number of steps of induction shows it: a path of any
// length through the unreachable cycle ends in 12. A proof must find that the count stays
// below 10.
table_behaviour decade_counter();

// A 2-bit counter that counts when i0 is 1; output "three" is 1 at count 3, first at step 4.
table_behaviour enabled_counter();
