// The batch command's checks answered by the proof engine (--method ic3 or bmc): one
// session per model, a result line and a report per check, a waveform per trace.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "cli/options.h"

struct blif_load_result;
struct proof_answer;

struct proof_outcome {
    std::string output;
    check_kind check = check_kind::always_true;
    const proof_answer* answer = nullptr;
    double seconds = 0;
    std::string report;
};

// The readable line: output, check, verdict (VERIFIED, NOT VERIFIED or NO COUNTEREXAMPLE
// UP TO K), method, the trace's steps or the invariant's clauses and frames, time.
std::string proof_result_line(const proof_outcome& outcome, std::size_t output_width);

// The JSON object, keys in a fixed order: output, check, method, verified (null when
// bounded), bounded (bmc without an answer), findings (1 when there is a trace), states
// (null), trace_steps, frames (ic3), invariant_clauses (proofs), seconds, report.
std::string proof_json_line(const proof_outcome& outcome);

// Runs options.checks on the outputs of the loaded model; returns the exit status: 70
// after an internal error of the engine (its message on err), 2 when a waveform cannot be
// written, else 1 when some bmc check found no counterexample up to the depth, else 3 when
// some check is not verified, else 0.
int run_proof_checks(const cli_options& options, const blif_load_result& model,
                     const std::vector<int>& outputs, std::ostream& out, std::ostream& err);
