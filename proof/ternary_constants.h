// Registers that never leave their initial value, found by simulating the circuit from its
// initial state with every free signal unknown (0, 1 or X per signal): the registers that
// are still known when the values stop changing hold that value in every reachable state.
#pragma once

#include <optional>
#include <vector>

class sequential_circuit;

// By register number: the value the register holds in every reachable state, or nothing.
// Registers that start free are never constant. Gives up (finds none) after about
// `evaluation_budget` node evaluations.
std::vector<std::optional<bool>> constant_registers(const sequential_circuit& circuit,
                                                    unsigned long evaluation_budget = 50000000);
