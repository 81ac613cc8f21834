// IC3 (property-directed reachability) over the frames of one model: decides whether a
// literal of the circuit can be true on a reachable transition. Bad states are blocked at
// the last frame through proof obligations, handled lowest frame first; a blocked cube is
// generalized by dropping literals (with the solver's failed assumptions), blocking the
// predecessors that keep a literal in when the cube proves hard, and pushed to
// the highest frame it holds in; lemmas are propagated until two frames agree. Frames and
// lemmas stay for the next literal asked, and for the same literal after a pause.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "proof/certificate.h"
#include "proof/frames.h"

class sequential_circuit;

struct ic3_outcome {
    bool paused = false; // the queries given were spent before an answer
    bool reachable = false;
    // When reachable: a run from an initial state whose last step makes the literal true,
    // given by the registers' values at its start (by register number) and the free
    // signals' values at each step.
    std::vector<bool> start;
    std::vector<std::vector<bool>> free_values;
    // When unreachable: cubes that no reachable state lies in. Their complements form an
    // inductive invariant that excludes the literal.
    std::vector<cube> invariant;
    int frames = 0;
    // No run of at most this many steps makes the literal true: the frames below the one
    // IC3 worked in when it answered or paused were shown to hold no such state.
    int steps_ruled_out = 0;
    // Predecessors blocked by lemmas of their own while a cube was generalized, so far.
    int blocked_predecessors = 0;
    // Queries to the solver, so far.
    std::uint64_t queries = 0;
};

// When generalization does more than drop literals one by one: a cube whose proof
// obligation was taken from the queue that many times first blocks the predecessors that
// keep a literal in (a counterexample to generalization, when the frame below can block
// it), then does so recursively, for the predecessors' own cubes too.
struct ic3_generalization {
    int effort_for_blocked_predecessors = 10;
    int effort_for_recursion = 40;
};

// The invariant as clauses over register numbers: each clause excludes one cube.
std::vector<invariant_clause> clauses_of(const sequential_circuit& circuit,
                                         const std::vector<cube>& invariant);

class ic3_engine {
public:
    explicit ic3_engine(const sequential_circuit& circuit, ic3_generalization generalization = {});
    ~ic3_engine();
    ic3_engine(const ic3_engine&) = delete;
    ic3_engine& operator=(const ic3_engine&) = delete;

    // Polls the stop request; throws check_stopped when asked to stop. With a positive
    // `queries`, pauses once that many more queries went to the solver: the outcome is then
    // `paused`, and asking again goes on from the frames and lemmas found so far, with its
    // proof obligations started afresh. Counting queries rather than time, IC3 takes the same
    // path on any machine and under any load.
    ic3_outcome decide(aig_literal bad, std::uint64_t queries = 0);

private:
    ic3_outcome decide_within(aig_literal bad);

    struct state;
    std::unique_ptr<state> state_;
};
