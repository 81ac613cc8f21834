// A design's formal statements made into its netlist's terms: each assertion and cover an
// output of its own, each assumption an invariant constraint, each free value an input
// ($anyseq) or a register that starts free and keeps its value ($anyconst), `$initstate` a
// register that is 1 at the first step only.
#pragma once

#include <string>

#include "formal/formal_cells.h"
#include "netlist/netlist.h"

// The assertions and covers, in the order of their source places, become the netlist's
// properties and outputs when there is any; its former outputs are then plain signals. An
// assertion is named by its label, else by its source place ("f.sv:42"); a name that a
// signal or an earlier property holds gets a suffix _<k>. Returns why a statement is not
// read ("f.sv:8: ..."), empty when all are read.
std::string add_formal_cells(netlist& model, const formal_blif& formal);
