// k-induction with simple-path constraints: decides whether a literal of the circuit can be
// true on a reachable transition. For k = 0, 1, ...: the base case is bounded model
// checking of runs of at most k + 1 steps (a trace, a shortest one); the step asks for a
// run of k + 1 distinct states, from any state, on which the literal is true at the last
// step only. When there is none, no reachable transition makes it true: a shortest run
// that did would have distinct states, and its last k + 1 would be such a run. The base
// case runs deeper than k while the steps have cost more processor time: a deep failure
// then costs about what bounded model checking alone takes.
#pragma once

#include <climits>
#include <memory>

#include "proof/aig.h"
#include "proof/simulation.h"

class bmc_engine;
class sequential_circuit;

struct kind_outcome {
    bool decided = true; // false when the most depth given was reached first
    bool reachable = false;
    run_choices run; // when reachable: a shortest run whose last step makes it true
    int depth = 0;   // when unreachable: the k of the inductive step
};

class kind_engine {
public:
    // The base cases are asked of `base`, which keeps what it refuted for later questions.
    kind_engine(const sequential_circuit& circuit, bmc_engine& base);
    ~kind_engine();
    kind_engine(const kind_engine&) = delete;
    kind_engine& operator=(const kind_engine&) = delete;

    // Polls the stop request. Gives up, undecided, after the step at depth `most_depth`
    // (runs of most_depth + 1 steps); by default runs until it answers.
    kind_outcome decide(aig_literal bad, int most_depth = INT_MAX);

private:
    const sequential_circuit& circuit_;
    bmc_engine& base_;
};
