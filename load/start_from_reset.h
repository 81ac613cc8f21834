// Starting a loaded model from reset: its automaton made again from the netlist read, with
// the reset phase added, for the window and the batch command alike.
#pragma once

#include <string>

#include "blif/load.h"
#include "netlist/reset.h"

// Makes model's automaton again, with the reset phase of `request` or, when it names no
// input, without one. Returns a message and leaves model as it was when the request cannot
// be met: an unknown input, a name that is no input, fewer than one step, or a model of
// the BLIF subset, whose reader keeps no netlist.
std::string start_from_reset(blif_load_result& model, const reset_request& request);
