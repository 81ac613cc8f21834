// A Verilog design made into standard BLIF by yosys, run with a fixed script: the design is
// read as for formal checking (FORMAL defined, assert, assume and cover kept as cells named
// and placed), elaborated, flattened, its memories and asynchronous resets turned into plain
// clocked registers and gates, and written with its names kept (`state[1]`).
#pragma once

#include <string>

// True for the names of Verilog and SystemVerilog sources (.v, .sv).
bool is_verilog_file(const std::string& path);

struct yosys_blif {
    bool written = false;
    std::string blif;    // the design in standard BLIF
    std::string log;     // what yosys wrote while it ran
    std::string message; // when not written: why, in one or a few lines
};

// `top` names the top module; empty lets yosys choose it.
yosys_blif verilog_to_blif(const std::string& design, const std::string& top);

// Runs a script of the user's own (which reads the design and chooses its top, as a job's
// script does) in `folder`, followed by the fixed steps; `what` names it in messages.
yosys_blif script_to_blif(const std::string& script, const std::string& folder,
                          const std::string& what);
