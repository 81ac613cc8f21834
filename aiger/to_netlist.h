// An AIGER file as a netlist: its inputs, latches and gates by name, its outputs and
// bad-state properties as the model's outputs, each with its property number.
#pragma once

#include <string>
#include <vector>

#include "aiger/aiger_file.h"
#include "netlist/netlist.h"

struct aiger_netlist {
    netlist model;
    // The names of the file's inputs and latches in its order (the latches are the first
    // registers of the model).
    std::vector<std::string> inputs;
    std::vector<std::string> latches;
};

// Names come from the symbol table, blanks made underscores; an unnamed item is i<n>, l<n>,
// o<n> or b<n>, and a name already taken gets a suffix _<k>. Outputs come first, then the
// bad-state properties; when the file has bad-state properties, they alone are numbered as
// its properties in witnesses. A latch whose reset is itself starts free. Each invariant constraint
// becomes a signal of its own among the model's constraints.
aiger_netlist netlist_of_aiger(const aiger_file& file);
