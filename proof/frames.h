// The frames of IC3: frame 0 is the set of initial states, frame i over-approximates the states
// reachable in at most i steps. A lemma (a blocked cube) is kept at the highest frame it is
// known to hold in and holds in every frame below; proved lemmas hold in every reachable
// state. Frames say nothing about a property, so every property of a model shares them.
//
// One solver holds the transition logic and every frame: frame i has an activation
// literal, implied by that of frame i - 1, and a lemma kept at level L is a clause guarded
// by frame L's literal, so assuming frame i's literal brings in exactly the lemmas of the
// levels from i up. Deep runs with thousands of frames thus need one solver, not thousands.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "proof/aig.h"

#include "proof/cnf.h"

class sat_solver;
class sequential_circuit;

// A set of states given by the values of some registers: the literals of the registers'
// value leaves (plain when the register holds 1), in increasing order.
using cube = std::vector<aig_literal>;

class ic3_frames {
public:
    explicit ic3_frames(const sequential_circuit& circuit);
    ~ic3_frames();
    ic3_frames(const ic3_frames&) = delete;
    ic3_frames& operator=(const ic3_frames&) = delete;

    // The index of the last frame; frames 0 and 1 exist from the start.
    int top() const { return static_cast<int>(lemmas_.size()) - 1; }
    void add_frame();

    // Blocks the cube in frames 1 to level; lemmas of those frames that the new one
    // subsumes are dropped.
    void add_lemma(const cube& blocked, int level);
    // Moves a lemma kept at `level` one level up, unchanged.
    void push_lemma(const cube& blocked, int level);
    bool has_lemma(const cube& blocked, int level) const;
    // The lemmas kept at exactly this level (1 to top).
    std::vector<cube> lemmas_at(int level) const;
    bool has_lemmas_at(int level) const { return !lemmas_[level].empty(); }
    std::vector<cube> proved() const;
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
    // The solver, to read the model of the last satisfiable query.
    sat_solver& solver();

    // The literal of the register's value after the step, for a literal of its value now.
    aig_literal next_of(aig_literal value) const;
    // Whether some initial state gives the register literal's value (always, for a
    // register that starts free), and whether some initial state lies in the cube.
    bool holds_initially(aig_literal value) const;
    bool contains_initial_state(const cube& states) const;
    // Number of times the solver was rebuilt to shed clauses that no longer count.
    int rebuilds() const { return rebuilds_; }
    // Number of queries answered so far: the measure of IC3's work, the same on any machine.
    std::uint64_t queries() const { return queries_; }

    // A lemma with a 64-bit sketch of its literals: a cube can only contain another whose
    // sketch bits are among its own, which rules out most pairs at once.
    struct kept_lemma {
        cube blocked;
        std::uint64_t sketch;
    };

    // Every lemma added, in order, with its level (proved ones at `proved_level`). A state
    // that no lemma added since some moment excludes, at a level at or above a frame's,
    // still lies in that frame: what was satisfiable there still is.
    struct lemma_entry {
        cube blocked;
        int level;
    };
    static constexpr int proved_level = 1 << 30;
    const std::vector<lemma_entry>& lemma_log() const { return log_; }

private:
    static kept_lemma with_sketch(const cube& blocked);

    // Makes the solver ready for a query that reads the roots: rebuilt first when it carries
    // too many clauses that no longer count, then given the roots' logic.
    sat_solver& ready(const std::vector<aig_literal>& roots);
    void rebuild();
    int new_variable() { return next_variable_++; }
    // The lemma's clause, guarded by the literal of frame `level` (none for proved lemmas).
    void add_blocking_clause(const cube& blocked, int level);
    // The assumption that selects frame `level`.
    int frame_literal(int level) const;

    const sequential_circuit& circuit_;
    std::unique_ptr<sat_solver> solver_;
    std::unique_ptr<cone_encoding> encoding_; // the logic that solver_ holds
    std::vector<aig_literal> roots_;          // of the current query, kept to spare allocation
    int next_variable_ = 0;
    int dead_clauses_ = 0; // retired activations, and lemma clauses made redundant
    int pending_retirement_ = 0;
    int initial_literal_ = 0;
    std::vector<int> frame_literals_; // by level; entry 0 unused

    std::vector<std::vector<kept_lemma>> lemmas_; // lemmas_[i]: kept at level i; [0] unused
    std::vector<kept_lemma> proved_;
    std::vector<lemma_entry> log_;
    int rebuilds_ = 0;
    std::uint64_t queries_ = 0;
};
