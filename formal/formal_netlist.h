// A design's formal statements made into its netlist's terms: each assertion and cover an
// output of its own, each assumption an invariant constraint, each free value an input
// ($anyseq) or a register that starts free and keeps its value ($anyconst), `$initstate` a
// register that is 1 at the first step only.
#pragma once

#include <string>
#include <vector>

#include "formal/formal_cells.h"
#include "netlist/netlist.h"
#include "netlist/property.h"

struct formal_netlist_result {
    // The assertions and covers in the order of their source places; when there is any, they
    // are the netlist's outputs in that order, and its former outputs are plain signals.
    std::vector<model_property> properties;
    std::string refusal; // "f.sv:8: why the statement is not read"; empty when all are read
};

// An assertion is named by its label, else by its source place ("f.sv:42"); a name that a
// signal or an earlier property holds gets a suffix _<k>.
formal_netlist_result add_formal_cells(netlist& model, const formal_blif& formal);
