// The proof engine's own failure: a trace that does not replay, an invariant that does not
// hold, or a solver that stopped without being asked to. Never the model's fault; the batch
// command ends with a status of its own for it.
#pragma once

#include <stdexcept>
#include <string>

class proof_internal_error : public std::logic_error {
public:
    // The message reads "internal error: " followed by what.
    explicit proof_internal_error(const std::string& what)
        : std::logic_error("internal error: " + what) {}
};
