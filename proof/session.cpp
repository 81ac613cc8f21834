// The order of work for one question: a kept answer; then random runs shared by every
// question of the model (cheap witnesses); then the chosen engine. Every run found is kept
// for all the questions it answers, and replayed once, whole, before any answer uses it;
// invariants are checked on the way out.
#include "proof/session.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "automaton/automaton.h"
#include "base/stop_request.h"

#include "proof/bmc.h"
#include "proof/circuit.h"
#include "proof/ic3.h"
#include "proof/induction_check.h"
#include "proof/internal_error.h"
#include "proof/kind.h"
#include "proof/preprocess.h"
#include "proof/processor_time.h"
#include "proof/replay.h"
#include "proof/shorten.h"
#include "proof/simulation.h"

namespace {

constexpr std::uint64_t random_seed = 0x7472656C76616E65ULL;
const char* const simulation_origin = "random simulation";
const char* const ic3_origin = "ic3";
const char* const bmc_origin = "bounded model checking";
const char* const kind_origin = "k-induction";
const char* const structure_origin = "no equation defines the output";

// IC3 runs in turns of queries to its solver, the first this many, each twice the one
// before; after each, bounded model checking unrolls deeper for a quarter of the processor
// time the turn took, since a deep trace can come sooner that way. Checks that IC3 answers
// within its first turn never unroll. A turn counted in queries keeps IC3's path the same
// on any machine: each pause starts its proof obligations afresh.
constexpr std::uint64_t first_ic3_turn_queries = 5000;
constexpr double unrolling_share = 0.25;

// A run found otherwise than by unrolling is shortened by bounded model checking for at
// least this long, and at most twice as long as the question took until then.
constexpr double least_shortening_seconds = 2.0;

double shortening_deadline(double question_start) {
    const double now = processor_seconds();
    return now + std::max(least_shortening_seconds, 2 * (now - question_start));
}

proof_answer answer_of(int output, bool value, proof_method method, reach_verdict verdict,
                       const std::string& found_by) {
    proof_answer result;
    result.output = output;
    result.value = value;
    result.method = method;
    result.verdict = verdict;
    result.found_by = found_by;
    return result;
}

// The reset input shows the level the reset phase gives the design: active during reset,
// inactive after it when held so. The design reads that level, not the input's own value.
void show_reset_input(trace& run, const reset_phase& reset) {
    const auto& variables = run.free_variables;
    const auto input = std::find(variables.begin(), variables.end(), reset.input_variable);
    run.reset_steps = reset.steps;
    if (reset.steps == 0 || input == variables.end()) {
        return;
    }
    const auto column = static_cast<std::size_t>(input - variables.begin());
    for (std::size_t t = 0; t < run.steps.size(); ++t) {
        if (t < static_cast<std::size_t>(reset.steps)) {
            run.steps[t].free_values[column] = reset.active_high;
        } else if (reset.hold_inactive) {
            run.steps[t].free_values[column] = !reset.active_high;
        }
    }
}

} // namespace

struct proof_session::engines {
    std::unique_ptr<ic3_engine> ic3;
    std::unique_ptr<bmc_engine> bmc;
};

struct proof_session::run_record {
    trace run;
    bool replayed = false;
};

proof_session::proof_session(b_automaton& automaton, int bmc_depth, int reduced_from)
    : automaton_(automaton), bmc_depth_(bmc_depth), reduced_from_(reduced_from),
      circuit_(std::make_unique<sequential_circuit>(automaton)),
      replayer_(std::make_unique<trace_replayer>(automaton)),
      engines_(std::make_unique<engines>()) {}

proof_session::~proof_session() = default;

const reduced_circuit& proof_session::reduced() {
    if (!reduced_ && static_cast<int>(circuit_->registers().size()) < reduced_from_) {
        reduced_ = std::make_unique<reduced_circuit>(*circuit_);
    }
    if (!reduced_) {
        std::vector<aig_literal> roots;
        for (int j = 0; j < static_cast<int>(circuit_->outputs().size()); ++j) {
            if (circuit_->outputs()[j].has_value) {
                roots.push_back(circuit_->checked_value(j, false));
                roots.push_back(circuit_->checked_value(j, true));
            }
        }
        reduced_ = std::make_unique<reduced_circuit>(*circuit_, roots, equivalence_effort);
    }
    return *reduced_;
}

std::uint32_t proof_session::bad_literal(int output, bool value) {
    return reduced().literal(circuit_->checked_value(output, value));
}

void proof_session::learn_run(const run_choices& choices, const std::string& found_by) {
    auto record = std::make_shared<run_record>();
    record->run = run_from(*circuit_, choices);
    show_reset_input(record->run, automaton_.reset());
    const std::vector<trace_step>& steps = record->run.steps;
    // No output is looked at during reset.
    for (std::size_t t = static_cast<std::size_t>(circuit_->reset_steps()); t < steps.size(); ++t) {
        for (std::size_t j = 0; j < steps[t].outputs.size(); ++j) {
            if (!circuit_->outputs()[j].has_value) {
                continue;
            }
            const std::pair<int, bool> key(static_cast<int>(j), steps[t].outputs[j]);
            auto known = known_runs_.find(key);
            if (known == known_runs_.end() || known->second.steps > t + 1) {
                known_runs_[key] = {record, t + 1, found_by};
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
    for (int j = 0; j < static_cast<int>(circuit_->outputs().size()); ++j) {
        if (circuit_->outputs()[j].has_value) {
            wanted.push_back({j, false});
            wanted.push_back({j, true});
        }
    }
    for (const auto& run : random_witnesses(*circuit_, wanted, random_seed)) {
        learn_run(run, simulation_origin);
    }
}

proof_answer proof_session::reachable_answer(int output, bool value, proof_method method,
                                             const known_run& known, const std::string& found_by) {
    if (!known.run->replayed) {
        replayer_->replay(known.run->run);
        known.run->replayed = true;
    }
    proof_answer result = answer_of(output, value, method, reach_verdict::reachable, found_by);
    result.witness.free_variables = known.run->run.free_variables;
    result.witness.reset_steps = known.run->run.reset_steps;
    result.witness.steps.assign(known.run->run.steps.begin(),
                                known.run->run.steps.begin() + static_cast<long>(known.steps));
    replayer_->check_last_step(result.witness, output, value);
    const int refuted =
        engines_->bmc ? engines_->bmc->steps_refuted(bad_literal(output, value)) : 0;
    result.shortest = static_cast<std::size_t>(refuted) + 1 >= known.steps;
    result.shorter_ruled_out = refuted;
    return result;
}

bmc_engine& proof_session::bmc() {
    if (!engines_->bmc) {
        engines_->bmc = std::make_unique<bmc_engine>(reduced().circuit());
    }
    return *engines_->bmc;
}

proof_answer proof_session::shortened_answer(int output, bool value, proof_method method,
                                             std::string found_by, double deadline) {
    const std::pair<int, bool> key(output, value);
    {
        const known_run known = known_runs_.at(key);
        learn_run(without_repeated_states(known.run->run, known.steps), known.found_by);
    }
    const aig_literal bad = bad_literal(output, value);
    const std::size_t steps = known_runs_.at(key).steps;
    if (static_cast<std::size_t>(bmc().steps_refuted(bad)) + 1 < steps) {
        try {
            if (auto run = bmc().shortest_run(bad, static_cast<int>(steps) - 1, deadline)) {
                learn_run(reduced().original_run(*run), bmc_origin);
                found_by += ", shortened by bounded model checking";
            }
        } catch (const check_stopped&) {
            // The time left ran out: the run known is the answer.
        }
    }
    return reachable_answer(output, value, method, known_runs_.at(key), found_by);
}

proof_answer proof_session::by_ic3(int output, bool value) {
    const double start = processor_seconds();
    if (auto known = known_runs_.find({output, value}); known != known_runs_.end()) {
        return shortened_answer(output, value, proof_method::ic3, known->second.found_by,
                                shortening_deadline(start));
    }
    if (!engines_->ic3) {
        engines_->ic3 = std::make_unique<ic3_engine>(reduced().circuit());
    }
    const std::uint32_t bad = bad_literal(output, value);
    ic3_outcome outcome;
    for (std::uint64_t turn = first_ic3_turn_queries;; turn *= 2) {
        const double turn_start = processor_seconds();
        outcome = engines_->ic3->decide(bad, turn);
        if (!outcome.paused) {
            break;
        }
        if (auto run = unroll_deeper(bad, (processor_seconds() - turn_start) * unrolling_share)) {
            learn_run(reduced().original_run(*run), bmc_origin);
            auto known = known_runs_.find({output, value});
            if (known == known_runs_.end()) {
                throw proof_internal_error(
                    "the run found by bounded model checking does not give the value sought");
            }
            return reachable_answer(output, value, proof_method::ic3, known->second, bmc_origin);
        }
    }
    if (outcome.reachable) {
        // The frames below the one the run was found from hold no state that gives the value:
        // a run as long as theirs is a shortest one, and shortening need not look below.
        bmc().rule_out(bad, outcome.steps_ruled_out);
        learn_run(reduced().original_run({outcome.start, outcome.free_values}), ic3_origin);
        auto known = known_runs_.find({output, value});
        if (known == known_runs_.end()) {
            throw proof_internal_error("the run found by ic3 does not give the value sought");
        }
        proof_answer result = shortened_answer(output, value, proof_method::ic3, ic3_origin,
                                               shortening_deadline(start));
        result.frames = outcome.frames;
        return result;
    }
    proof_answer result =
        answer_of(output, value, proof_method::ic3, reach_verdict::unreachable, ic3_origin);
    result.frames = outcome.frames;
    result.invariant =
        reduced().original_clauses(clauses_of(reduced().circuit(), outcome.invariant));
    // The facts of the reduction join the invariant only when it needs them on the model:
    // most invariants hold there without them, and read shorter.
    try {
        check_invariant(automaton_, result.invariant, output, value);
    } catch (const proof_internal_error&) {
        if (reduced().facts().empty()) {
            throw;
        }
        result.invariant.insert(result.invariant.end(), reduced().facts().begin(),
                                reduced().facts().end());
        check_invariant(automaton_, result.invariant, output, value);
    }
    return result;
}

std::optional<run_choices> proof_session::unroll_deeper(std::uint32_t bad, double seconds) {
    // Each step costs at least what the one before did: a step that would not end within
    // the time left waits for a longer turn.
    const double start = processor_seconds();
    while (processor_seconds() + last_unrolling_seconds_ < start + seconds) {
        const double step_start = processor_seconds();
        const int steps = bmc().steps_refuted(bad) + 1;
        std::optional<run_choices> run = bmc().shortest_run(bad, steps);
        last_unrolling_seconds_ = processor_seconds() - step_start;
        if (run) {
            return run;
        }
    }
    return std::nullopt;
}

proof_answer proof_session::by_bmc(int output, bool value) {
    // A run already known bounds the search: only shorter ones need looking for. The depth
    // counts the steps after reset.
    const int deepest = bmc_depth_ + circuit_->reset_steps();
    int most_steps = deepest;
    auto known = known_runs_.find({output, value});
    if (known != known_runs_.end() && known->second.steps <= static_cast<std::size_t>(deepest)) {
        most_steps = static_cast<int>(known->second.steps) - 1;
    }
    if (auto run = bmc().shortest_run(bad_literal(output, value), most_steps)) {
        learn_run(reduced().original_run(*run), bmc_origin);
        known = known_runs_.find({output, value});
        if (known == known_runs_.end() || known->second.steps != run->free_values.size()) {
            throw proof_internal_error("the run found by bounded model checking is not the "
                                       "shortest one");
        }
        return reachable_answer(output, value, proof_method::bmc, known->second, bmc_origin);
    }
    if (most_steps < deepest) {
        // Nothing shorter than the known run: it is a shortest one.
        return reachable_answer(output, value, proof_method::bmc, known->second,
                                known->second.found_by);
    }
    proof_answer result =
        answer_of(output, value, proof_method::bmc, reach_verdict::bounded, bmc_origin);
    result.bound = bmc_depth_;
    return result;
}

proof_answer proof_session::by_kind(int output, bool value) {
    const double start = processor_seconds();
    if (auto known = known_runs_.find({output, value}); known != known_runs_.end()) {
        return shortened_answer(output, value, proof_method::kind, known->second.found_by,
                                shortening_deadline(start));
    }
    kind_engine engine(reduced().circuit(), bmc());
    const aig_literal bad = bad_literal(output, value);
    const kind_outcome outcome = engine.decide(bad);
    if (outcome.reachable) {
        learn_run(reduced().original_run(outcome.run), bmc_origin);
        auto known = known_runs_.find({output, value});
        if (known == known_runs_.end()) {
            throw proof_internal_error(
                "the run found by k-induction does not give the value sought");
        }
        return reachable_answer(output, value, proof_method::kind, known->second, bmc_origin);
    }
    proof_answer result =
        answer_of(output, value, proof_method::kind, reach_verdict::unreachable, kind_origin);
    result.induction_depth = outcome.depth;
    if (&reduced().circuit() == circuit_.get()) {
        check_k_induction(automaton_, outcome.depth, output, value);
        return result;
    }
    // The step held on the reduced circuit: on the model, under the facts the reduction
    // used, with states told apart by the registers that the engine compared.
    std::vector<long> compared;
    for (int k : reduced().circuit().registers_in_cone({bad, reduced().circuit().constraint()})) {
        compared.push_back(reduced().original_register(k));
    }
    check_k_induction(automaton_, outcome.depth, output, value, reduced().facts(), compared);
    return result;
}

proof_answer proof_session::without_value(int output, bool value, proof_method method) {
    proof_answer result =
        answer_of(output, value, method, reach_verdict::no_value, structure_origin);
    // Any first step after reset shows it: the free signals at 0.
    result.witness =
        run_of(*circuit_,
               std::vector<std::vector<bool>>(static_cast<std::size_t>(circuit_->reset_steps()) + 1,
                                              std::vector<bool>(circuit_->free_signals().size())));
    show_reset_input(result.witness, automaton_.reset());
    replayer_->replay(result.witness);
    return result;
}

const proof_answer& proof_session::answer(int output, bool value, proof_method method) {
    const auto key = std::make_tuple(output, value, method);
    if (auto kept = answers_.find(key); kept != answers_.end()) {
        return kept->second;
    }
    if (output < 0 || static_cast<std::size_t>(output) >= circuit_->outputs().size()) {
        throw std::out_of_range("no output " + std::to_string(output) + " in the model");
    }
    proof_answer result;
    if (!circuit_->outputs()[output].has_value) {
        result = without_value(output, value, method);
    } else {
        simulate_once();
        switch (method) {
        case proof_method::ic3:
            result = by_ic3(output, value);
            break;
        case proof_method::bmc:
            result = by_bmc(output, value);
            break;
        case proof_method::kind:
            result = by_kind(output, value);
            break;
        }
    }
    return answers_.emplace(key, std::move(result)).first->second;
}
