// Bounded model checking on the unrolled circuit (proof/unrolling.h). Depths are tried in
// increasing order, so the run found is a shortest one. Unrollings and refuted depths stay for the
// next question.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "proof/aig.h"
#include "proof/simulation.h"

class sequential_circuit;

class bmc_engine {
public:
    explicit bmc_engine(const sequential_circuit& circuit);
    ~bmc_engine();
    bmc_engine(const bmc_engine&) = delete;
    bmc_engine& operator=(const bmc_engine&) = delete;

    // A shortest run from an initial state, of at most `most_steps` steps, whose last step
    // makes the literal true; nothing when there is none. Polls the stop request. With a
    // positive deadline (processor_seconds()), gives up then with nothing: steps_refuted
    // tells how far it got.
    std::optional<run_choices> shortest_run(aig_literal bad, int most_steps, double deadline = 0);
    // The number of steps up to which no run makes the literal true, as found so far.
    int steps_refuted(aig_literal bad) const;
    // Takes it as known, from another engine, that no run of at most `steps` steps makes
    // the literal true: those depths are not searched again.
    void rule_out(aig_literal bad, int steps);

private:
    struct state;
    std::unique_ptr<state> state_;
};
