// The last steps of every load from a netlist, whatever read it: the automaton, its
// equation order, its outputs and the property that each decides.
#pragma once

#include <string>

#include "blif/load.h"
#include "netlist/netlist.h"

// Builds the automaton of `model` into `result`, which is loaded after it, with the
// netlist's properties listed by output index. A refused netlist gives "<where>: reason",
// an equation loop dependence_loop_message; either leaves no automaton.
void load_netlist(const netlist& model, const std::string& where, blif_load_result& result);
