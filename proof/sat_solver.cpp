// The solver wrapper over CaDiCaL, tuned for many small incremental calls, with a
// terminator that answers the stop request.
#include "proof/sat_solver.h"

#include <cadical.hpp>

#include "base/stop_request.h"
#include "proof/internal_error.h"

namespace {

class stop_terminator : public CaDiCaL::Terminator {
public:
    bool terminate() override { return stop_requested(); }
};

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
    state_->solver.disconnect_terminator();
}

void sat_solver::add_clause(const std::vector<int>& literals) {
    for (int literal : literals) {
        state_->solver.add(literal);
    }
    state_->solver.add(0);
}

void sat_solver::add_clause(std::initializer_list<int> literals) {
    for (int literal : literals) {
        state_->solver.add(literal);
    }
    state_->solver.add(0);
}

bool sat_solver::solve(const std::vector<int>& assumptions) {
    stop_if_requested();
    for (int literal : assumptions) {
        state_->solver.assume(literal);
    }
    const int result = state_->solver.solve();
    if (result == 10) {
        return true;
    }
    if (result == 20) {
        return false;
    }
    stop_if_requested();
    throw proof_internal_error("the SAT solver stopped without a stop request");
}

bool sat_solver::value(int literal) {
    return state_->solver.val(literal) > 0;
}

bool sat_solver::failed(int assumption) {
    return state_->solver.failed(assumption);
}
