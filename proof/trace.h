// A run of the model from its initial state, as the proof engine reports it: at each step
// the registers' values (step 0 holds the initial state), the values applied to the free
// signals and the outputs they give. A step is one transition: a trace of n steps has n
// transitions, from n states. An output without equation has no value; its entries are 0.
#pragma once

#include <vector>

struct trace_step {
    std::vector<bool> registers;   // by register number
    std::vector<bool> free_values; // by free signal, in the circuit's order
    std::vector<bool> outputs;     // by output number
};

struct trace {
    std::vector<long> free_variables; // the model's variable of each free signal
    std::vector<trace_step> steps;
    // Starting from reset: the first steps are the reset's, shown before the run that
    // counts and not counted in its length.
    int reset_steps = 0;
};
