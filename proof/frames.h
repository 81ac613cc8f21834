// The frames of IC3: frame 0 is the initial state, frame i over-approximates the states
// reachable in at most i steps. A lemma (a blocked cube) is kept at the highest frame it is
// known to hold in and holds in every frame below; proved lemmas hold in every reachable
// state. One solver per frame holds the transition logic and that frame's lemmas.
// Frames say nothing about a property, so every property of a model shares them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "proof/aig.h"

class sat_solver;
class sequential_circuit;
class shared_encoding;

// A set of states given by the values of some registers: the literals of the registers'
// value leaves (plain when the register holds 1), in increasing order.
using cube = std::vector<aig_literal>;

class ic3_frames {
public:
    ic3_frames(const sequential_circuit& circuit, const shared_encoding& encoding);
    ~ic3_frames();
    ic3_frames(const ic3_frames&) = delete;
    ic3_frames& operator=(const ic3_frames&) = delete;

    // The index of the last frame; frames 0 and 1 exist from the start.
    int top() const { return static_cast<int>(solvers_.size()) - 1; }
    void add_frame();

    // Blocks the cube in frames 1 to level; lemmas of those frames that the new one
    // subsumes are dropped.
    void add_lemma(const cube& blocked, int level);
    bool has_lemma(const cube& blocked, int level) const;
    // The lemmas kept at exactly this level (1 to top).
    const std::vector<cube>& lemmas_at(int level) const { return lemmas_[level]; }
    const std::vector<cube>& proved() const { return proved_; }
    // Whether a lemma of this frame already blocks every state of the cube.
    bool blocks(const cube& states, int level) const;
    // Moves every lemma kept at `level` or above to the proved ones.
    void prove_from(int level);

    // Whether no state of frame `level` steps into the cube, leaving out the cube's own
    // states when exclude_cube is set (relative induction). When it holds and core is given,
    // core receives the literals of the cube that the refutation needed.
    bool cannot_step_into(int level, const cube& target, bool exclude_cube, cube* core);
    // Whether no state of frame `level` makes the literal true with some free values.
    bool cannot_reach(int level, aig_literal literal);
    // The solver of a frame, to read the model of its last satisfiable query.
    sat_solver& solver_of(int level);

    // The literal of the register's value after the step, for a literal of its value now.
    aig_literal next_of(aig_literal value) const;
    bool holds_initially(aig_literal value) const;
    bool contains_initial_state(const cube& states) const;
    // Number of solvers rebuilt to shed retired activation clauses.
    int rebuilds() const { return rebuilds_; }

private:
    struct frame_solver;

    frame_solver& ready(int level);
    void rebuild(int level);
    void add_blocking_clause(frame_solver& frame, const cube& blocked);

    const sequential_circuit& circuit_;
    const shared_encoding& encoding_;
    std::vector<std::unique_ptr<frame_solver>> solvers_;
    std::vector<std::vector<cube>> lemmas_; // lemmas_[i]: kept at level i; lemmas_[0] unused
    std::vector<cube> proved_;
    int rebuilds_ = 0;
};
