// The order of work for one question: a kept answer; then random runs shared by every
// question of the model (cheap witnesses); then the chosen engine. Traces are replayed and
// invariants checked here, on the way out.
#include "proof/session.h"

#include <stdexcept>

#include "proof/bmc.h"
#include "proof/circuit.h"
#include "proof/ic3.h"
#include "proof/replay.h"
#include "proof/simulation.h"

namespace {

constexpr std::uint64_t random_seed = 0x7472656C76616E65ULL;
const char* const simulation_origin = "random simulation";
const char* const ic3_origin = "ic3";
const char* const bmc_origin = "bounded model checking";

} // namespace

struct proof_session::engines {
    std::unique_ptr<ic3_engine> ic3;
    std::unique_ptr<bmc_engine> bmc;
};

proof_session::proof_session(b_automaton& automaton, int bmc_depth)
    : automaton_(automaton), bmc_depth_(bmc_depth),
      circuit_(std::make_unique<sequential_circuit>(automaton)),
      engines_(std::make_unique<engines>()) {}

proof_session::~proof_session() = default;

std::uint32_t proof_session::bad_literal(int output, bool value) const {
    return invert_if(circuit_->outputs()[output].value, !value);
}

void proof_session::learn_runs(const std::vector<std::vector<bool>>& free_values,
                               const char* found_by) {
    const trace run = run_of(*circuit_, free_values);
    for (std::size_t t = 0; t < run.steps.size(); ++t) {
        for (std::size_t j = 0; j < run.steps[t].outputs.size(); ++j) {
            const std::pair<int, bool> key(static_cast<int>(j), run.steps[t].outputs[j]);
            auto known = known_runs_.find(key);
            if (known == known_runs_.end() || known->second.free_values.size() > t + 1) {
                known_runs_[key] = {{free_values.begin(), free_values.begin() + t + 1}, found_by};
            }
        }
    }
}

void proof_session::simulate_once() {
    if (simulated_) {
        return;
    }
    simulated_ = true;
    std::vector<output_value> wanted;
    for (std::size_t j = 0; j < circuit_->outputs().size(); ++j) {
        for (bool value : {false, true}) {
            wanted.push_back({static_cast<int>(j), value});
        }
    }
    const auto found = random_witnesses(*circuit_, wanted, random_seed);
    for (std::size_t q = 0; q < wanted.size(); ++q) {
        if (found[q]) {
            learn_runs(*found[q], simulation_origin);
        }
    }
}

proof_answer proof_session::reachable_answer(int output, bool value, proof_method method,
                                             const std::vector<std::vector<bool>>& free_values,
                                             const std::string& found_by) {
    proof_answer answer;
    answer.output = output;
    answer.value = value;
    answer.method = method;
    answer.verdict = reach_verdict::reachable;
    answer.found_by = found_by;
    answer.witness = run_of(*circuit_, free_values);
    replay_trace(automaton_, answer.witness, output, value);
    return answer;
}

proof_answer proof_session::by_ic3(int output, bool value) {
    if (auto known = known_runs_.find({output, value}); known != known_runs_.end()) {
        return reachable_answer(output, value, proof_method::ic3, known->second.free_values,
                                known->second.found_by);
    }
    if (!engines_->ic3) {
        engines_->ic3 = std::make_unique<ic3_engine>(*circuit_);
    }
    const ic3_outcome outcome = engines_->ic3->decide(bad_literal(output, value));
    if (outcome.reachable) {
        learn_runs(outcome.free_values, ic3_origin);
        proof_answer answer =
            reachable_answer(output, value, proof_method::ic3, outcome.free_values, ic3_origin);
        answer.frames = outcome.frames;
        return answer;
    }
    proof_answer answer;
    answer.output = output;
    answer.value = value;
    answer.method = proof_method::ic3;
    answer.verdict = reach_verdict::unreachable;
    answer.found_by = ic3_origin;
    answer.frames = outcome.frames;
    for (const cube& blocked : outcome.invariant) {
        invariant_clause clause;
        for (aig_literal literal : blocked) {
            clause.push_back({circuit_->register_of(node_of(literal)), is_inverted(literal)});
        }
        answer.invariant.push_back(std::move(clause));
    }
    check_invariant(automaton_, answer.invariant, output, value);
    return answer;
}

proof_answer proof_session::by_bmc(int output, bool value) {
    // A run already known bounds the search: only shorter ones need looking for.
    int most_steps = bmc_depth_;
    const auto known = known_runs_.find({output, value});
    if (known != known_runs_.end() &&
        known->second.free_values.size() <= static_cast<std::size_t>(bmc_depth_)) {
        most_steps = static_cast<int>(known->second.free_values.size()) - 1;
    }
    if (!engines_->bmc) {
        engines_->bmc = std::make_unique<bmc_engine>(*circuit_);
    }
    if (auto run = engines_->bmc->shortest_run(bad_literal(output, value), most_steps)) {
        learn_runs(*run, bmc_origin);
        return reachable_answer(output, value, proof_method::bmc, *run, bmc_origin);
    }
    if (most_steps < bmc_depth_) {
        // Nothing shorter than the known run: it is a shortest one.
        return reachable_answer(output, value, proof_method::bmc, known->second.free_values,
                                known->second.found_by +
                                    "; bounded model checking found none shorter");
    }
    proof_answer answer;
    answer.output = output;
    answer.value = value;
    answer.method = proof_method::bmc;
    answer.verdict = reach_verdict::bounded;
    answer.found_by = bmc_origin;
    answer.bound = bmc_depth_;
    return answer;
}

const proof_answer& proof_session::answer(int output, bool value, proof_method method) {
    const auto key = std::make_tuple(output, value, method);
    if (auto kept = answers_.find(key); kept != answers_.end()) {
        return kept->second;
    }
    if (output < 0 || static_cast<std::size_t>(output) >= circuit_->outputs().size()) {
        throw std::out_of_range("no output " + std::to_string(output) + " in the model");
    }
    simulate_once();
    proof_answer answer =
        method == proof_method::ic3 ? by_ic3(output, value) : by_bmc(output, value);
    return answers_.emplace(key, std::move(answer)).first->second;
}
