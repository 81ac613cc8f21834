// The checks the proof engine answers, each read as one question (is the value reachable
// on the output?) and the verdict each answer gives it. Two checks share a question: the
// session answers it once.
#pragma once

#include <string>

struct proof_answer;

struct proof_check {
    const char* name;          // as on the command line: "always-true", ...
    const char* property_text; // after the output's name in a report: " IS ALWAYS TRUE", ...
    bool value;                // the output value the question looks for
    bool verified_when_reachable;
};

// The check of that name, or null for a check the engine does not answer (the exhaustive
// ones, which follow every path one state at a time).
const proof_check* proof_check_named(const std::string& name);

enum class check_verdict { verified, not_verified, bounded };

// An output without value fails every check: each transition is a bad case of the
// always-checks and a good case of no exists-check.
check_verdict verdict_of(const proof_check& check, const proof_answer& answer);

// Whether the answer's trace belongs in the check's report: a run to the value sought, or,
// for an output without value, a transition that is a bad case of an always-check.
bool shows_trace(const proof_check& check, const proof_answer& answer);
