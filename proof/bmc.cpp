// The unrolling: a node at step t is encoded on first use, after the nodes it reads (an
// explicit stack, since a register at step t reads its next-state logic at step t - 1).
// Registers at step 0 are the initial values, or fresh variables for the registers that start
// free; free signals get a fresh variable per step.
#include "proof/bmc.h"

#include <map>
#include <utility>

#include "base/stop_request.h"
#include "proof/circuit.h"
#include "proof/cnf.h"
#include "proof/sat_solver.h"

struct bmc_engine::state {
    explicit state(const sequential_circuit& circuit) : circuit(circuit) {
        solver.add_clause({true_variable});
    }

    static constexpr int true_variable = 1;

    const sequential_circuit& circuit;
    sat_solver solver;
    int next_variable = 2;
    std::vector<std::vector<int>> steps; // steps[t][node]: solver literal, 0 when not encoded
    std::map<aig_literal, int> refuted;  // depths (in steps) known to give no run, per literal
    std::vector<int> held;               // by step: constraints_held_until

    int& slot(std::uint32_t node, std::size_t t) {
        while (steps.size() <= t) {
            steps.emplace_back(circuit.graph().node_count(), 0);
        }
        return steps[t][node];
    }

    // The solver literal of the graph literal at step t, encoding what it needs.
    int literal_at(aig_literal literal, std::size_t t) {
        const int node = node_at(node_of(literal), t);
        return is_inverted(literal) ? -node : node;
    }

    int node_at(std::uint32_t root, std::size_t root_step) {
        const and_inverter_graph& graph = circuit.graph();
        std::vector<std::pair<std::uint32_t, std::size_t>> pending{{root, root_step}};
        while (!pending.empty()) {
            const auto [node, t] = pending.back();
            if (slot(node, t) != 0) {
                pending.pop_back();
                continue;
            }
            if (node == 0) {
                slot(node, t) = -true_variable;
                pending.pop_back();
                continue;
            }
            const int k = circuit.register_of(node);
            if (k >= 0) {
                const circuit_register& r = circuit.registers()[k];
                if (t == 0) {
                    slot(node, t) = r.starts_free ? next_variable++
                                    : r.initial   ? true_variable
                                                  : -true_variable;
                    pending.pop_back();
                } else if (const int next = slot(node_of(r.next), t - 1); next != 0) {
                    slot(node, t) = is_inverted(r.next) ? -next : next;
                    pending.pop_back();
                } else {
                    pending.emplace_back(node_of(r.next), t - 1);
                }
                continue;
            }
            if (!graph.is_and(node)) {
                slot(node, t) = next_variable++;
                pending.pop_back();
                continue;
            }
            const int left = slot(node_of(graph.left(node)), t);
            const int right = slot(node_of(graph.right(node)), t);
            if (left == 0 || right == 0) {
                if (left == 0) {
                    pending.emplace_back(node_of(graph.left(node)), t);
                }
                if (right == 0) {
                    pending.emplace_back(node_of(graph.right(node)), t);
                }
                continue;
            }
            const int output = next_variable++;
            add_and_clauses(solver, output, is_inverted(graph.left(node)) ? -left : left,
                            is_inverted(graph.right(node)) ? -right : right);
            slot(node, t) = output;
            pending.pop_back();
        }
        return slot(root, root_step);
    }

    // The literal that the constraints held at every step from 0 to t.
    int constraints_held_until(std::size_t t) {
        if (circuit.constraint() == and_inverter_graph::true_literal) {
            return true_variable;
        }
        while (held.size() <= t) {
            const int now = literal_at(circuit.constraint(), held.size());
            if (held.empty()) {
                held.push_back(now);
            } else {
                const int both = next_variable++;
                add_and_clauses(solver, both, held.back(), now);
                held.push_back(both);
            }
        }
        return held[t];
    }

    // The value of the node at step t in the solver's model; false when not encoded.
    bool model_value(std::uint32_t node, std::size_t t) {
        const int literal = t < steps.size() ? steps[t][node] : 0;
        return literal != 0 && solver.value(literal);
    }

    run_choices run_found(std::size_t steps_taken) {
        run_choices run;
        for (const circuit_register& r : circuit.registers()) {
            run.start.push_back(model_value(node_of(r.value), 0));
        }
        for (std::size_t t = 0; t < steps_taken; ++t) {
            std::vector<bool> step;
            for (const circuit_free_signal& signal : circuit.free_signals()) {
                step.push_back(model_value(node_of(signal.value), t));
            }
            run.free_values.push_back(std::move(step));
        }
        return run;
    }
};

bmc_engine::bmc_engine(const sequential_circuit& circuit)
    : state_(std::make_unique<state>(circuit)) {}

bmc_engine::~bmc_engine() = default;

int bmc_engine::steps_refuted(aig_literal bad) const {
    const auto found = state_->refuted.find(bad);
    return found == state_->refuted.end() ? 0 : found->second;
}

std::optional<run_choices> bmc_engine::shortest_run(aig_literal bad, int most_steps,
                                                    double deadline) {
    state& s = *state_;
    int& refuted = s.refuted[bad];
    for (int t = refuted; t < most_steps; ++t) {
        stop_if_requested();
        const int literal = s.literal_at(bad, static_cast<std::size_t>(t));
        const int held = s.constraints_held_until(static_cast<std::size_t>(t));
        const std::optional<bool> found =
            deadline > 0 ? s.solver.solve_until({literal, held}, deadline)
                         : std::optional<bool>(s.solver.solve({literal, held}));
        if (!found) {
            return std::nullopt;
        }
        if (*found) {
            return s.run_found(static_cast<std::size_t>(t) + 1);
        }
        // No run of t + 1 steps makes it true: a fact of the model, kept for every question.
        s.solver.add_clause({-literal, -held});
        refuted = t + 1;
    }
    return std::nullopt;
}
