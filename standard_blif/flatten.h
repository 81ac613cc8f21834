// One netlist from the models of a file: the first model is the top, every instance of
// another model of the file is expanded in place, its own signals named by instance path
// ("u1/q"). Latches must share one edge-triggered clock, or have none; the clock is then
// no input of the netlist.
#pragma once

#include <string>
#include <vector>

#include "netlist/netlist.h"
#include "standard_blif/models.h"

// Throws blif_refusal, located in `file`, when the models cannot make one synchronous netlist.
netlist flatten_blif_models(const std::vector<blif_model>& models, const std::string& file);
