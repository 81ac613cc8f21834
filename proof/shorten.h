// The first, free shortening of a run before it is reported: a run that comes back to a
// state it was in already can skip what it did in between. Random runs wander that way; a
// shortest run never does. Bounded model checking does the rest (proof_session).
#pragma once

#include <cstddef>

#include "proof/simulation.h"
#include "proof/trace.h"

// The choices of a run that follows the first `steps` steps of `run` but leaves out every
// stretch between two visits of one state: its states are pairwise distinct, and its last
// step is the last step kept of `run`, so it gives the same outputs there.
run_choices without_repeated_states(const trace& run, std::size_t steps);
