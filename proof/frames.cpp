// The frames of IC3 in one solver, which holds the logic of the cones queried since it was
// built, and no more. A relative-induction query adds the negated cube under a fresh
// activation literal, retired by a unit clause before the next query; retired activations
// and lemma clauses made redundant by pushes or stronger lemmas are counted, and past a
// threshold the solver is rebuilt from the live lemmas, its logic loaded anew as queries
// ask for it.
#include "proof/frames.h"

#include <algorithm>
#include <iterator>
#include <numeric>

#include "proof/circuit.h"
#include "proof/cnf.h"
#include "proof/sat_solver.h"

namespace {

// Clauses that no longer count that the solver carries before it is rebuilt.
constexpr int dead_clauses_before_rebuild = 2000;

// Sets one bit per literal, taken modulo 64. Literals 1 and 65 share bit 1, so a sketch can rule
// out that one cube contains another but cannot prove it.
std::uint64_t sketch_of(const cube& states) {
    return std::accumulate(states.begin(), states.end(), std::uint64_t{0},
                           [](std::uint64_t sketch, aig_literal literal) {
                               return sketch | std::uint64_t{1} << (literal % 64);
                           });
}

// The clause that excludes the cube, with the guard literal first when there is one.
std::vector<int> negation_of(const cube& states, int guard) {
    std::vector<int> clause;
    clause.reserve(states.size() + 1);
    if (guard != 0) {
        clause.push_back(guard);
    }
    std::transform(states.begin(), states.end(), std::back_inserter(clause),
                   [](aig_literal literal) { return -solver_literal(literal); });
    return clause;
}

std::vector<cube> cubes_of(const std::vector<ic3_frames::kept_lemma>& lemmas) {
    std::vector<cube> cubes(lemmas.size());
    std::transform(lemmas.begin(), lemmas.end(), cubes.begin(),
                   [](const ic3_frames::kept_lemma& lemma) { return lemma.blocked; });
    return cubes;
}

// Whether every state of `larger` lies in `smaller` (every literal of smaller is in larger).
bool subsumes(const cube& smaller, std::uint64_t smaller_sketch, const cube& larger,
              std::uint64_t larger_sketch) {
    // The cheap tests come first: a bit set only in the smaller cube's sketch means a literal the
    // larger one lacks. The exact test needs both cubes sorted.
    return (smaller_sketch & ~larger_sketch) == 0 && smaller.size() <= larger.size() &&
           std::includes(larger.begin(), larger.end(), smaller.begin(), smaller.end());
}

} // namespace

ic3_frames::kept_lemma ic3_frames::with_sketch(const cube& blocked) {
    return {blocked, sketch_of(blocked)};
}

// Gives only the lemmas stored at this very level; those stored higher hold here as well but are
// not included.
std::vector<cube> ic3_frames::lemmas_at(int level) const {
    return cubes_of(lemmas_[level]);
}

std::vector<cube> ic3_frames::proved() const {
    return cubes_of(proved_);
}

ic3_frames::ic3_frames(const sequential_circuit& circuit) : circuit_(circuit), lemmas_(2) {
    rebuild();
}

ic3_frames::~ic3_frames() = default;

// Replaces solver and encoding together, since the encoding records what its solver holds.
// Numbering restarts too, so every frame, initial or activation literal obtained earlier becomes
// meaningless.
void ic3_frames::rebuild() {
    solver_ = std::make_unique<sat_solver>();
    encoding_ = std::make_unique<cone_encoding>(circuit_.graph());
    next_variable_ = encoding_->first_free_variable();
    dead_clauses_ = 0;
    pending_retirement_ = 0;
    // Every step the frames speak of is one where the constraints hold.
    encoding_->load(*solver_, {circuit_.constraint()});
    if (circuit_.constraint() != and_inverter_graph::true_literal) {
        solver_->add_clause({solver_literal(circuit_.constraint())});
    }
    initial_literal_ = new_variable();
    // Assuming the initial literal fixes each register to its starting value. One that starts free
    // gets no clause, so both values stay possible.
    for (const circuit_register& r : circuit_.registers()) {
        if (!r.starts_free) {
            solver_->add_clause(
                {-initial_literal_, solver_literal(invert_if(r.value, !r.initial))});
        }
    }
    // Entry 0 is only a filler: frame_literal() answers level 0 with the initial literal.
    frame_literals_.assign(1, 0);
    for (int level = 1; level <= top(); ++level) {
        frame_literals_.push_back(new_variable());
        if (level > 1) {
            // Each frame literal implies the one above, so assuming level 2 switches on the lemmas
            // stored at 2 and higher but not those at 1. This is why a lemma is stored only at its
            // highest level.
            solver_->add_clause({-frame_literals_[level - 1], frame_literals_[level]});
        }
        for (const kept_lemma& lemma : lemmas_[level]) {
            add_blocking_clause(lemma.blocked, level);
        }
    }
    // Proved lemmas have no guard and so bind every query.
    for (const kept_lemma& lemma : proved_) {
        add_blocking_clause(lemma.blocked, proved_level);
    }
}

void ic3_frames::add_frame() {
    lemmas_.emplace_back();
    frame_literals_.push_back(new_variable());
    solver_->add_clause({-frame_literals_[top() - 1], frame_literals_[top()]});
}

int ic3_frames::frame_literal(int level) const {
    return level == 0 ? initial_literal_ : frame_literals_[level];
}

// Every query passes through here first. A rebuild happens before the roots are loaded, so their
// logic lands in the solver that is returned; references obtained from earlier calls may then be
// dead.
sat_solver& ic3_frames::ready(const std::vector<aig_literal>& roots) {
    if (pending_retirement_ != 0) {
        solver_->add_clause({-pending_retirement_});
        pending_retirement_ = 0;
        ++dead_clauses_;
    }
    if (dead_clauses_ >= dead_clauses_before_rebuild) {
        ++rebuilds_;
        rebuild();
    }
    encoding_->load(*solver_, roots);
    return *solver_;
}

void ic3_frames::add_blocking_clause(const cube& blocked, int level) {
    solver_->add_clause(negation_of(blocked, level == proved_level ? 0 : -frame_literals_[level]));
}

// Removes the lemmas at this level and below that the new one makes redundant, an equal one
// included. Adding {4} at level 3 drops {4, 8} from level 1. Their clauses stay in the solver and
// are only counted as dead.
void ic3_frames::add_lemma(const cube& blocked, int level) {
    const kept_lemma lemma = with_sketch(blocked);
    for (int j = 1; j <= level; ++j) {
        std::vector<kept_lemma>& kept = lemmas_[j];
        const std::size_t before = kept.size();
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&lemma](const kept_lemma& old) {
                                      return subsumes(lemma.blocked, lemma.sketch, old.blocked,
                                                      old.sketch);
                                  }),
                   kept.end());
        dead_clauses_ += static_cast<int>(before - kept.size());
    }
    lemmas_[level].push_back(lemma);
    add_blocking_clause(blocked, level);
    log_.push_back({blocked, level});
}

// The cube must be stored at `level`, and level + 1 must exist. The argument must not refer to the
// stored lemma itself, because it is read again after the erase.
void ic3_frames::push_lemma(const cube& blocked, int level) {
    std::vector<kept_lemma>& kept = lemmas_[level];
    auto found = std::find_if(kept.begin(), kept.end(), [&blocked](const kept_lemma& lemma) {
        return lemma.blocked == blocked;
    });
    lemmas_[level + 1].push_back(*found);
    kept.erase(found);
    add_blocking_clause(blocked, level + 1);
    log_.push_back({blocked, level + 1});
    // The clause at the old level remains, but the chain of frame literals already implies it from
    // the new one.
    ++dead_clauses_;
}

bool ic3_frames::has_lemma(const cube& blocked, int level) const {
    return std::any_of(lemmas_[level].begin(), lemmas_[level].end(),
                       [&blocked](const kept_lemma& lemma) { return lemma.blocked == blocked; });
}

// Compares cubes without asking the solver, so false only means that no single lemma covers the
// cube. Lemmas at higher levels count, as they hold at this level too.
bool ic3_frames::blocks(const cube& states, int level) const {
    const std::uint64_t sketch = sketch_of(states);
    auto any_subsumes = [&states, sketch](const std::vector<kept_lemma>& lemmas) {
        return std::any_of(lemmas.begin(), lemmas.end(),
                           [&states, sketch](const kept_lemma& lemma) {
                               return subsumes(lemma.blocked, lemma.sketch, states, sketch);
                           });
    };
    for (int j = std::max(level, 1); j <= top(); ++j) {
        if (any_subsumes(lemmas_[j])) {
            return true;
        }
    }
    return any_subsumes(proved_);
}

// The clauses are added without a guard and restrict all later queries, so the caller must already
// have established that these lemmas hold in every reachable state.
void ic3_frames::prove_from(int level) {
    for (int j = level; j <= top(); ++j) {
        for (const kept_lemma& lemma : lemmas_[j]) {
            add_blocking_clause(lemma.blocked, proved_level);
            proved_.push_back(lemma);
            log_.push_back({lemma.blocked, proved_level});
            ++dead_clauses_;
        }
        lemmas_[j].clear();
    }
}

// Asks whether a state of the frame, outside the target when exclude_cube is set, has a successor
// in the target. True means there is none, and the core then receives the target literals whose
// next values the solver needed for the refutation. On false the core is left untouched. The core
// may contain initial states even if the target does not; contains_initial_state() tells.
bool ic3_frames::cannot_step_into(int level, const cube& target, bool exclude_cube, cube* core) {
    roots_.resize(target.size());
    std::transform(target.begin(), target.end(), roots_.begin(),
                   [this](aig_literal literal) { return next_of(literal); });
    // This must precede frame_literal() and new_variable(), since a rebuild inside it renumbers
    // both.
    sat_solver& current = ready(roots_);
    std::vector<int> assumptions{frame_literal(level)};
    assumptions.reserve(target.size() + 2);
    if (exclude_cube && level > 0) {
        const int activation = new_variable();
        current.add_clause(negation_of(target, -activation));
        assumptions.push_back(activation);
        // Retirement waits for the next ready(), so no clause is added between solve() and the
        // failed() calls below.
        pending_retirement_ = activation;
    }
    std::transform(roots_.begin(), roots_.end(), std::back_inserter(assumptions), solver_literal);
    ++queries_;
    if (current.solve(assumptions)) {
        return false;
    }
    if (core != nullptr) {
        core->clear();
        std::copy_if(target.begin(), target.end(), std::back_inserter(*core),
                     [this, &current](aig_literal literal) {
                         return current.failed(solver_literal(next_of(literal)));
                     });
    }
    return true;
}

// True when no state of the frame makes the literal true. ready() is evaluated before the
// arguments of solve(), so the frame literal is the one valid after any rebuild.
bool ic3_frames::cannot_reach(int level, aig_literal literal) {
    ++queries_;
    return !ready({literal}).solve({frame_literal(level), solver_literal(literal)});
}

// The reference lasts only until the next rebuild.
sat_solver& ic3_frames::solver() {
    return *solver_;
}

// The literal must belong to a register, since any other node has index -1. An inverted register
// literal gives the inverted next value.
aig_literal ic3_frames::next_of(aig_literal value) const {
    const circuit_register& r = circuit_.registers()[circuit_.register_of(node_of(value))];
    return invert_if(r.next, is_inverted(value));
}

// A plain literal holds if the register starts true, an inverted one if it starts false.
bool ic3_frames::holds_initially(aig_literal value) const {
    const circuit_register& r = circuit_.registers()[circuit_.register_of(node_of(value))];
    return r.starts_free || r.initial != is_inverted(value);
}

// Registers start independently of each other, so testing the literals one by one is enough. The
// empty cube stands for all states and gives true.
bool ic3_frames::contains_initial_state(const cube& states) const {
    return std::all_of(states.begin(), states.end(),
                       [this](aig_literal literal) { return holds_initially(literal); });
}
