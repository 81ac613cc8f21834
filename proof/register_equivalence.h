// Registers that hold the same value (or opposite values) in every reachable state, and
// registers that hold a constant, proved by induction: candidates come from random runs
// from the initial state, and are split by steps from random states that satisfy them and
// by the counterexamples of one induction step that assumes them all, until that step holds
// for every one of them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "proof/aig.h"

class sequential_circuit;

// By register number: the literal of the circuit's graph that the register always equals.
// It is the register's own value when nothing was proved; a constant; or the value of
// another register (plain or inverted), which is then its own. Only the registers in
// `candidates` that do not start free take part; the `constants` (known to hold in every
// reachable state) are assumed in the step and given as such. When the proof needs more
// than `effort` (solver calls, each counted as the nodes of one transition, and random
// steps, each counted as the nodes of the graph) or a call resists, only the constants are given.
std::vector<aig_literal> equivalent_registers(const sequential_circuit& circuit,
                                              const std::vector<int>& candidates,
                                              const std::vector<std::optional<bool>>& constants,
                                              std::uint64_t effort);
