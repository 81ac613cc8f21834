// The solver wrapper over CaDiCaL, tuned for many small incremental calls, with a
// terminator that answers the stop request.
#include "proof/sat_solver.h"

#include <cadical.hpp>

#include "base/stop_request.h"
#include "proof/internal_error.h"
#include "proof/processor_time.h"

namespace {

class stop_terminator : public CaDiCaL::Terminator {
public:
    bool terminate() override {
        // The clock is read only when a deadline is set, so a plain solve pays for the stop poll
        // alone. Returning true makes the running solve end with 0.
        return stop_requested() || (deadline > 0 && processor_seconds() > deadline);
    }

    double deadline = 0; // processor seconds; 0 for none
};

// CaDiCaL's result: 10 satisfiable, 20 unsatisfiable, 0 interrupted.
int search(CaDiCaL::Solver& solver, const std::vector<int>& assumptions) {
    // This comes before the assumptions are handed over: CaDiCaL holds them until its next solve,
    // so a throw after them would leak them into a later call.
    stop_if_requested();
    for (int literal : assumptions) {
        solver.assume(literal);
    }
    const int result = solver.solve();
    if (result == 0) {
        // A stop request throws here, so a 0 that goes back to the caller means a deadline or a
        // conflict limit ended the search.
        stop_if_requested();
    }
    return result;
}

} // namespace

struct sat_solver::state {
    CaDiCaL::Solver solver;
    stop_terminator terminator;
};

sat_solver::sat_solver() : state_(std::make_unique<state>()) {
    state_->solver.set("quiet", 1);
    // Timing every call costs a system call each: most calls here are very short.
    state_->solver.set("profile", 0);
    state_->solver.connect_terminator(&state_->terminator);
}

sat_solver::~sat_solver() {
    // The terminator is declared after the solver and so destroyed before it; disconnecting first
    // keeps the solver from holding a pointer to a dead object.
    state_->solver.disconnect_terminator();
}

void sat_solver::add_clause(const std::vector<int>& literals) {
    for (int literal : literals) {
        state_->solver.add(literal);
    }
    // The 0 ends the clause. An empty list thus adds the empty clause, which makes every later
    // solve unsatisfiable.
    state_->solver.add(0);
}

void sat_solver::add_clause(std::initializer_list<int> literals) {
    for (int literal : literals) {
        state_->solver.add(literal);
    }
    state_->solver.add(0);
}

bool sat_solver::solve(const std::vector<int>& assumptions) {
    const int result = search(state_->solver, assumptions);
    if (result == 0) {
        throw proof_internal_error("the SAT solver stopped without a stop request");
    }
    return result == 10;
}

std::optional<bool> sat_solver::solve_until(const std::vector<int>& assumptions, double deadline) {
    state_->terminator.deadline = deadline;
    int result = 0;
    try {
        result = search(state_->solver, assumptions);
    } catch (...) {
        // The deadline is cleared on the throwing path too; left in place, it would interrupt a
        // later solve(), which reports any 0 as an internal error.
        state_->terminator.deadline = 0;
        throw;
    }
    state_->terminator.deadline = 0;
    if (result == 0) {
        return std::nullopt;
    }
    return result == 10;
}

std::optional<bool> sat_solver::solve_within(const std::vector<int>& assumptions, int conflicts) {
    state_->solver.limit("conflicts", conflicts);
    const int result = search(state_->solver, assumptions);
    if (result == 0) {
        return std::nullopt;
    }
    return result == 10;
}

bool sat_solver::value(int literal) {
    return state_->solver.val(literal) > 0;
}

bool sat_solver::failed(int assumption) {
    return state_->solver.failed(assumption);
}
