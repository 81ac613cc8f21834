// Loading an AIGER model (.aag or .aig) into the automaton that every check works on.
#pragma once

#include <string>

#include "blif/load.h"

// Reads the model at `path` as load_blif_model reads a BLIF one, with the same log and
// report names; a malformed file gives "<path>: line N: reason" or "<path>: byte N: reason".
blif_load_result load_aiger_model(const std::string& path);
