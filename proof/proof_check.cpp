// The table of the checks the proof engine answers.
#include "proof/proof_check.h"

#include "proof/session.h"

#include <algorithm>
#include <iterator>

namespace {

// always-X asks whether the other value is reachable; exists-X whether X is.
const proof_check checks[] = {
    {"always-true", " IS ALWAYS TRUE", false, false},
    {"always-false", " IS ALWAYS FALSE", true, false},
    {"exists-true", " EXISTS AS TRUE", true, true},
    {"exists-false", " EXISTS AS FALSE", false, true},
    {"backward-always-false", " IS ALWAYS FALSE", true, false},
};

} // namespace

// Matches the whole name exactly. The result points into the static table, so it stays valid and
// is not the caller's to free; an unknown name gives null.
const proof_check* proof_check_named(const std::string& name) {
    const auto found =
        std::find_if(std::begin(checks), std::end(checks),
                     [&name](const proof_check& check) { return name == check.name; });
    return found == std::end(checks) ? nullptr : &*found;
}

check_verdict verdict_of(const proof_check& check, const proof_answer& answer) {
    if (answer.verdict == reach_verdict::bounded) {
        return check_verdict::bounded;
    }
    // An answer without a value verifies nothing, not even an always-check, so it is settled
    // before reachability is compared.
    if (answer.verdict == reach_verdict::no_value) {
        return check_verdict::not_verified;
    }
    const bool reachable = answer.verdict == reach_verdict::reachable;
    // For always-true, verified_when_reachable is false: an unreachable answer compares equal and
    // verifies it, a reachable one does not.
    return reachable == check.verified_when_reachable ? check_verdict::verified
                                                      : check_verdict::not_verified;
}

// A reachable answer has a trace whether it verifies the check or refutes it. With no_value,
// always-true shows one and exists-true does not.
bool shows_trace(const proof_check& check, const proof_answer& answer) {
    return answer.verdict == reach_verdict::reachable ||
           (answer.verdict == reach_verdict::no_value && !check.verified_when_reachable);
}
