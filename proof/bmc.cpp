// Depths tried in increasing order on one unrolling from the initial state; a depth that
// gives no run becomes a clause, a fact of the model for every later question.
#include "proof/bmc.h"

#include <algorithm>
#include <map>

#include "base/stop_request.h"
#include "proof/sat_solver.h"
#include "proof/unrolling.h"

struct bmc_engine::state {
    explicit state(const sequential_circuit& circuit)
        : steps(circuit, solver, unrolling::start::initial_state) {}

    sat_solver solver;
    unrolling steps;
    std::map<aig_literal, int> refuted;   // depths (in steps) searched and giving no run
    std::map<aig_literal, int> ruled_out; // depths known elsewhere to give no run
};

bmc_engine::bmc_engine(const sequential_circuit& circuit)
    : state_(std::make_unique<state>(circuit)) {}

bmc_engine::~bmc_engine() = default;

int bmc_engine::steps_refuted(aig_literal bad) const {
    const auto searched = state_->refuted.find(bad);
    const auto known = state_->ruled_out.find(bad);
    return std::max(searched == state_->refuted.end() ? 0 : searched->second,
                    known == state_->ruled_out.end() ? 0 : known->second);
}

void bmc_engine::rule_out(aig_literal bad, int steps) {
    int& known = state_->ruled_out[bad];
    known = std::max(known, steps);
}

std::optional<run_choices> bmc_engine::shortest_run(aig_literal bad, int most_steps,
                                                    double deadline) {
    state& s = *state_;
    int& refuted = s.refuted[bad];
    const int known = s.ruled_out[bad];
    for (int t = refuted; t < most_steps; ++t) {
        stop_if_requested();
        const int literal = s.steps.literal_at(bad, static_cast<std::size_t>(t));
        const int held = s.steps.constraints_held_until(static_cast<std::size_t>(t));
        if (t < known) {
            s.solver.add_clause({-literal, -held});
            refuted = t + 1;
            continue;
        }
        const std::optional<bool> found =
            deadline > 0 ? s.solver.solve_until({literal, held}, deadline)
                         : std::optional<bool>(s.solver.solve({literal, held}));
        if (!found) {
            return std::nullopt;
        }
        if (*found) {
            return s.steps.run_found(static_cast<std::size_t>(t) + 1);
        }
        // No run of t + 1 steps makes it true: a fact of the model, kept for every question.
        s.solver.add_clause({-literal, -held});
        refuted = t + 1;
    }
    return std::nullopt;
}
