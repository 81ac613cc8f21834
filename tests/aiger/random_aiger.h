// Small random AIGER files in ASCII form, versions 1.0 and 1.9, for the tests that compare
// the engine with the simulator.
#pragma once

#include <cstdint>
#include <string>

struct random_aiger_shape {
    bool bad_states = false;   // 1.9: bad-state properties, else 1.0 outputs
    bool constraints = false;  // 1.9: invariant constraints too
    bool free_latches = false; // some latches reset to themselves
};

std::string random_aiger(std::uint32_t seed, const random_aiger_shape& shape);
