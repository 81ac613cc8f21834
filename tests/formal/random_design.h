// Small random designs with formal statements: a clock, a reset that an initial assumption
// holds at the first step, a few registers of one or two bits, a free constant ($anyconst),
// `$past` under a guard, assertions, covers and assumptions, written as Verilog. The same
// design is evaluated here, run by run, so that the formal reader's verdicts have an
// independent judge.
// A statement in a clocked block decides, as yosys reads it, on the values that its block
// sampled at the step before: it decides nothing at the first step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct random_property {
    std::string name; // its label
    bool cover = false;
    // The first step (from 0) at which a run that keeps every assumption breaks the
    // assertion or reaches the cover; -1 when no run does.
    int first_step = -1;
};

struct random_design {
    std::string verilog; // module `top`
    std::vector<random_property> properties;
    int deepest_step = 0; // the last step at which a new state appears
};

// The design of `seed`, with its properties' verdicts found by enumerating every run.
random_design make_random_design(std::uint32_t seed);
