// The proof engine as its callers see it: one session per loaded model answers questions
// of the form "can a reachable transition (a reachable state, any free values) give output
// o the value v?". The session shares the model's graph and encodings, the IC3 frames and
// lemmas, the unrolling, and every run found, across its questions; each answer is kept.
//
// Every trace is replayed on the model's equations and every invariant is checked with a
// fresh solver before an answer is given; a failure throws proof_internal_error. A stop
// request throws check_stopped from any question (base/stop_request.h); the session stays
// usable. The automaton must outlive the session, which reads its equations but makes no
// decision-diagram node.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "proof/certificate.h"
#include "proof/simulation.h"
#include "proof/trace.h"

class b_automaton;
class sequential_circuit;
class bmc_engine;
class trace_replayer;
class reduced_circuit;

enum class proof_method { ic3, bmc, kind };

enum class reach_verdict {
    reachable,   // a trace from the initial state gives the value on its last step
    unreachable, // an inductive invariant (ic3) or k-induction (kind) excludes it
    bounded,     // no trace of at most the bound's number of steps gives it (bmc only)
    no_value,    // no equation defines the output: it has no value on any transition
};

struct proof_answer {
    int output = 0;
    bool value = false;
    proof_method method = proof_method::ic3;
    reach_verdict verdict = reach_verdict::bounded;
    // How the answer was found: "random simulation", "ic3", "bounded model checking" or
    // "k-induction".
    std::string found_by;
    // When reachable: a run whose last step gives the value. When the output has no
    // value: the first step of a run, a transition that leaves it without one. Replayed.
    trace witness;
    // When reachable: whether no shorter trace gives the value, and otherwise the most
    // steps up to which bounded model checking found none.
    bool shortest = false;
    int shorter_ruled_out = 0;
    std::vector<invariant_clause> invariant; // when unreachable; checked
    int frames = 0;                          // ic3: frames when it answered
    int induction_depth = 0;                 // kind, when unreachable: the k of the step
    int bound = 0;                           // bmc: the most steps a trace was sought with
};

class proof_session {
public:
    // Circuits with fewer registers than this go to the SAT-based engines as they are:
    // the engines decide them at once, and the reduction would only cost time.
    static constexpr int least_registers_reduced = 100;
    // The most effort spent proving registers equivalent before the engines start, in solver
    // calls weighted by the size of the transition (proof/register_equivalence.h). Where the
    // proof converges, it does well within this on the competition's circuits; where it does
    // not, about a second is lost to the engines (6s326rb02, mentorbm1and).
    static constexpr std::uint64_t equivalence_effort = 20000000;

    // bmc_depth: the most steps of a trace that bounded model checking looks for. The
    // circuit is reduced (proof/preprocess.h) when it has at least `reduced_from` registers.
    explicit proof_session(b_automaton& automaton, int bmc_depth = 50,
                           int reduced_from = least_registers_reduced);
    ~proof_session();
    proof_session(const proof_session&) = delete;
    proof_session& operator=(const proof_session&) = delete;

    // The answer for output `output` (by index; std::out_of_range when there is none) and
    // value `value`, computed on first request. With bmc, a trace is a shortest one.
    const proof_answer& answer(int output, bool value, proof_method method);

    const sequential_circuit& circuit() const { return *circuit_; }

private:
    struct engines;
    struct run_record;
    // The shortest prefix known of a run that answers a question.
    struct known_run {
        std::shared_ptr<run_record> run;
        std::size_t steps;
        std::string found_by;
    };

    // The circuit the SAT-based engines work on, made on first use.
    const reduced_circuit& reduced();
    // The question's bad literal in that circuit, true on the transitions that give the value.
    std::uint32_t bad_literal(int output, bool value);
    // Records the run for every question whose answer it shortens.
    void learn_run(const run_choices& choices, const std::string& found_by);
    void simulate_once();
    proof_answer reachable_answer(int output, bool value, proof_method method,
                                  const known_run& known, const std::string& found_by);
    // The answer by the shortest run known for the question, once its loops are cut and
    // bounded model checking has looked for a shorter one until the processor time reaches
    // `deadline` or a stop is requested.
    proof_answer shortened_answer(int output, bool value, proof_method method, std::string found_by,
                                  double deadline);
    bmc_engine& bmc();
    proof_answer by_ic3(int output, bool value);
    // Unrolls the circuit step by step for about that long; a shortest run that makes the
    // literal true when one comes within the depths reached.
    std::optional<run_choices> unroll_deeper(std::uint32_t bad, double seconds);
    proof_answer by_bmc(int output, bool value);
    proof_answer by_kind(int output, bool value);
    proof_answer without_value(int output, bool value, proof_method method);

    b_automaton& automaton_;
    int bmc_depth_;
    int reduced_from_;
    std::unique_ptr<sequential_circuit> circuit_;
    std::unique_ptr<trace_replayer> replayer_;
    std::unique_ptr<reduced_circuit> reduced_;
    std::unique_ptr<engines> engines_;
    bool simulated_ = false;
    double last_unrolling_seconds_ = 0; // the time of the last step unroll_deeper took
    std::map<std::pair<int, bool>, known_run> known_runs_;
    std::map<std::tuple<int, bool, proof_method>, proof_answer> answers_;
};
