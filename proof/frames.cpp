// Frame solvers and lemma lists of IC3. A relative-induction query adds the negated cube
// under a fresh activation literal, retired by a unit clause before the next query; a
// solver that retired many of them is rebuilt from the encoding and its lemmas.
#include "proof/frames.h"

#include <algorithm>

#include "proof/circuit.h"
#include "proof/cnf.h"
#include "proof/sat_solver.h"

namespace {

// Retired activation clauses a solver carries before it is rebuilt.
constexpr int retirements_before_rebuild = 1000;

bool subsumes(const cube& smaller, const cube& larger) {
    return smaller.size() <= larger.size() &&
           std::includes(larger.begin(), larger.end(), smaller.begin(), smaller.end());
}

} // namespace

struct ic3_frames::frame_solver {
    std::unique_ptr<sat_solver> solver;
    std::size_t encoded = 0;
    int next_variable = 0;
    int retired = 0;
    int pending_retirement = 0;
};

ic3_frames::ic3_frames(const sequential_circuit& circuit, const shared_encoding& encoding)
    : circuit_(circuit), encoding_(encoding) {
    add_frame();
    add_frame();
}

ic3_frames::~ic3_frames() = default;

void ic3_frames::add_frame() {
    lemmas_.emplace_back();
    solvers_.push_back(std::make_unique<frame_solver>());
    rebuild(top());
}

void ic3_frames::rebuild(int level) {
    frame_solver& frame = *solvers_[level];
    frame.solver = std::make_unique<sat_solver>();
    frame.encoded = 0;
    frame.next_variable = encoding_.first_free_variable();
    frame.retired = 0;
    frame.pending_retirement = 0;
    encoding_.bring_up_to_date(*frame.solver, frame.encoded);
    if (level == 0) {
        for (const circuit_register& r : circuit_.registers()) {
            frame.solver->add_clause({solver_literal(invert_if(r.value, !r.initial))});
        }
        return;
    }
    for (int j = level; j <= top(); ++j) {
        for (const cube& blocked : lemmas_[j]) {
            add_blocking_clause(frame, blocked);
        }
    }
    for (const cube& blocked : proved_) {
        add_blocking_clause(frame, blocked);
    }
}

ic3_frames::frame_solver& ic3_frames::ready(int level) {
    frame_solver& frame = *solvers_[level];
    if (frame.pending_retirement != 0) {
        if (frame.retired >= retirements_before_rebuild) {
            ++rebuilds_;
            rebuild(level);
        } else {
            frame.solver->add_clause({-frame.pending_retirement});
            frame.pending_retirement = 0;
        }
    }
    encoding_.bring_up_to_date(*frame.solver, frame.encoded);
    return frame;
}

void ic3_frames::add_blocking_clause(frame_solver& frame, const cube& blocked) {
    std::vector<int> clause;
    clause.reserve(blocked.size());
    for (aig_literal literal : blocked) {
        clause.push_back(-solver_literal(literal));
    }
    frame.solver->add_clause(clause);
}

void ic3_frames::add_lemma(const cube& blocked, int level) {
    for (int j = 1; j <= level; ++j) {
        std::vector<cube>& kept = lemmas_[j];
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&blocked](const cube& old) { return subsumes(blocked, old); }),
                   kept.end());
        add_blocking_clause(*solvers_[j], blocked);
    }
    lemmas_[level].push_back(blocked);
}

bool ic3_frames::has_lemma(const cube& blocked, int level) const {
    return std::find(lemmas_[level].begin(), lemmas_[level].end(), blocked) != lemmas_[level].end();
}

bool ic3_frames::blocks(const cube& states, int level) const {
    auto any_subsumes = [&states](const std::vector<cube>& lemmas) {
        return std::any_of(lemmas.begin(), lemmas.end(),
                           [&states](const cube& lemma) { return subsumes(lemma, states); });
    };
    for (int j = std::max(level, 1); j <= top(); ++j) {
        if (any_subsumes(lemmas_[j])) {
            return true;
        }
    }
    return any_subsumes(proved_);
}

void ic3_frames::prove_from(int level) {
    for (int j = level; j <= top(); ++j) {
        for (const cube& blocked : lemmas_[j]) {
            for (int above = j + 1; above <= top(); ++above) {
                add_blocking_clause(*solvers_[above], blocked);
            }
            proved_.push_back(blocked);
        }
        lemmas_[j].clear();
    }
}

bool ic3_frames::cannot_step_into(int level, const cube& target, bool exclude_cube, cube* core) {
    frame_solver& frame = ready(level);
    std::vector<int> assumptions;
    assumptions.reserve(target.size() + 1);
    if (exclude_cube && level > 0) {
        const int activation = frame.next_variable++;
        std::vector<int> clause{-activation};
        for (aig_literal literal : target) {
            clause.push_back(-solver_literal(literal));
        }
        frame.solver->add_clause(clause);
        assumptions.push_back(activation);
        frame.pending_retirement = activation;
        ++frame.retired;
    }
    for (aig_literal literal : target) {
        assumptions.push_back(solver_literal(next_of(literal)));
    }
    if (frame.solver->solve(assumptions)) {
        return false;
    }
    if (core != nullptr) {
        core->clear();
        for (aig_literal literal : target) {
            if (frame.solver->failed(solver_literal(next_of(literal)))) {
                core->push_back(literal);
            }
        }
    }
    return true;
}

bool ic3_frames::cannot_reach(int level, aig_literal literal) {
    return !ready(level).solver->solve({solver_literal(literal)});
}

sat_solver& ic3_frames::solver_of(int level) {
    return *solvers_[level]->solver;
}

aig_literal ic3_frames::next_of(aig_literal value) const {
    const circuit_register& r = circuit_.registers()[circuit_.register_of(node_of(value))];
    return invert_if(r.next, is_inverted(value));
}

bool ic3_frames::holds_initially(aig_literal value) const {
    return circuit_.registers()[circuit_.register_of(node_of(value))].initial != is_inverted(value);
}

bool ic3_frames::contains_initial_state(const cube& states) const {
    return std::all_of(states.begin(), states.end(),
                       [this](aig_literal literal) { return holds_initially(literal); });
}
