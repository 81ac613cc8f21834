// The inductive step on its own solver per question: an unrolling from any state, where
// every step below the last keeps the literal false and the constraints true, and states
// are made to differ on the registers of the literal's cone pair by pair, as runs found
// need it.
#include "proof/kind.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/stop_request.h"
#include "proof/bmc.h"
#include "proof/circuit.h"
#include "proof/processor_time.h"
#include "proof/sat_solver.h"
#include "proof/unrolling.h"

namespace {

// Adds the clauses that make the states of steps a and b differ on some register.
void require_distinct(sat_solver& solver, unrolling& steps, const std::vector<aig_literal>& cone,
                      std::size_t a, std::size_t b) {
    std::vector<int> some_difference;
    for (aig_literal value : cone) {
        const int x = steps.literal_at(value, a);
        const int y = steps.literal_at(value, b);
        const int differs = steps.fresh_variable();
        solver.add_clause({-differs, x, y});
        solver.add_clause({-differs, -x, -y});
        some_difference.push_back(differs);
    }
    solver.add_clause(some_difference);
}

// Two steps up to `last` whose states agree on the cone in the solver's model, if any.
std::optional<std::pair<std::size_t, std::size_t>>
repeated_state(const unrolling& steps, const std::vector<aig_literal>& cone, std::size_t last) {
    std::map<std::vector<bool>, std::size_t> seen;
    for (std::size_t t = 0; t <= last; ++t) {
        std::vector<bool> state;
        for (aig_literal value : cone) {
            state.push_back(steps.model_value(node_of(value), t));
        }
        auto [found, added] = seen.emplace(std::move(state), t);
        if (!added) {
            return std::make_pair(found->second, t);
        }
    }
    return std::nullopt;
}

} // namespace

kind_engine::kind_engine(const sequential_circuit& circuit, bmc_engine& base)
    : circuit_(circuit), base_(base) {}

kind_engine::~kind_engine() = default;

kind_outcome kind_engine::decide(aig_literal bad, int most_depth) {
    sat_solver solver;
    unrolling steps(circuit_, solver, unrolling::start::any_state);
    std::vector<aig_literal> cone;
    for (int k : circuit_.registers_in_cone({bad, circuit_.constraint()})) {
        cone.push_back(circuit_.registers()[k].value);
    }
    // The base case runs ahead of the step while the steps have cost more processor time:
    // on a model whose failure is deep and whose steps are dear, the trace then comes at
    // about the cost of bounded model checking alone.
    double base_seconds = 0;
    double step_seconds = 0;
    for (std::size_t k = 0; k <= static_cast<std::size_t>(most_depth); ++k) {
        stop_if_requested();
        kind_outcome outcome;
        int base_steps = static_cast<int>(k) + 1;
        do {
            const double base_start = processor_seconds();
            std::optional<run_choices> run =
                base_.shortest_run(bad, std::max(base_steps, base_.steps_refuted(bad)));
            base_seconds += processor_seconds() - base_start;
            if (run) {
                outcome.reachable = true;
                outcome.run = std::move(*run);
                return outcome;
            }
            base_steps = base_.steps_refuted(bad) + 1;
        } while (base_seconds < step_seconds);
        const double step_start = processor_seconds();
        solver.add_clause({steps.literal_at(circuit_.constraint(), k)});
        const int last = steps.literal_at(bad, k);
        // States are kept distinct only where a run found repeats one: most pairs never
        // need it.
        while (true) {
            if (!solver.solve({last})) {
                outcome.depth = static_cast<int>(k);
                return outcome;
            }
            const auto repeated = repeated_state(steps, cone, k);
            if (!repeated) {
                break;
            }
            require_distinct(solver, steps, cone, repeated->first, repeated->second);
        }
        solver.add_clause({-last});
        step_seconds += processor_seconds() - step_start;
    }
    kind_outcome outcome;
    outcome.decided = false;
    return outcome;
}
