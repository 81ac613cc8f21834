// A small simulator of AIGER files, apart from the proof engine: the tests judge the
// engine's verdicts and witnesses by it.
#pragma once

#include <string>
#include <vector>

#include "aiger/aiger_file.h"

// The literals whose bad state a property number names: the bad-state properties, or the
// outputs of a file without any.
const std::vector<aiger_literal>& properties_of(const aiger_file& file);

// Whether a run from an initial state (free latches taking either value) reaches a step
// where the property is 1 and every constraint held at every step so far, that one
// included. Tries every state and input: small files only.
bool property_reachable(const aiger_file& file, std::size_t property);
// The same for any literal of the file.
bool literal_reachable(const aiger_file& file, aiger_literal literal);

// Replays a witness text on the file: "" when it is a well-formed witness of the property
// whose last step reaches it under the constraints, else what is wrong with it.
std::string replay_witness(const aiger_file& file, std::size_t property, const std::string& text);
