// The check every k-inductive proof passes before it is reported, with fresh solvers on
// the model's own equations (proof/equation_encoding.h), independently of the graph the
// proof was found on: no run of at most k + 1 steps from an initial state gives the output
// the value, and no run of k + 1 distinct states (distinct on the registers of the
// output's cone) from any state gives it at its last step only, the constraints holding
// throughout. Together they show that no reachable transition gives it.
#pragma once

#include <vector>

#include "proof/certificate.h"

class b_automaton;

// Throws proof_internal_error, saying which part failed, unless both hold.
void check_k_induction(b_automaton& automaton, int depth, int output, bool value);

// The same for a step found on a reduced circuit (proof/preprocess.h): the facts, checked to
// hold in the initial states and after every transition, hold on every state of the step,
// and states are told apart by the registers `compared`, those on which the output's future
// depends once the facts hold.
void check_k_induction(b_automaton& automaton, int depth, int output, bool value,
                       const std::vector<invariant_clause>& facts,
                       const std::vector<long>& compared);
