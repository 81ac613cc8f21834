// The forms the batch command writes the result of a check in: the readable line, the JSON
// line, the report file kept under --report-dir, the exit status.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "supervise/check_outcome.h"

// One readable line: output, check, VERIFIED, NOT VERIFIED, STOPPED or NO COUNTEREXAMPLE
// UP TO K, then the method when one was named, "no value" for an output without equation,
// the kind and source place of a formal statement, the figures of the answer (findings and states
// of an exploration; the trace's steps, or the invariant's clauses and frames of the proof engine),
// the time, and for a stopped check its message on the same line; the output name is padded to
// output_width so that the columns line up.
std::string result_line(const check_outcome& outcome, std::size_t output_width);

// One JSON object on one line, keys in a fixed order: output, check, kind and source (formal
// statements only), method (when named), reset, reset_cycles and hold_reset_inactive (when the
// checks start from reset), verified, stopped or bounded (null verdicts only), no_value (true,
// for an output without equation, when the proof engine answered), findings, states (null for
// the backward check and the proof engine), trace_steps (steps of the trace, one transition
// each), frames, invariant_clauses (where they apply), seconds, report.
std::string json_line(const check_outcome& outcome);

// DIR/<output>.<check>.rst. Output names are arbitrary bytes: every byte other than a
// letter, a digit, '_', '@', '-' or '.' is written as %XX, so each output keeps a file of
// its own inside DIR.
std::string report_file(const std::string& dir, const std::string& output, check_kind check);

// 70 after an internal error of the proof engine, else 1 when some check stopped or found
// no counterexample up to its bound, else 3 when some check is not verified, else 0.
int exit_status(const std::vector<check_outcome>& outcomes);
