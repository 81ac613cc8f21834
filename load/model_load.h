// Loading a model of any format that trelvane reads: one entry for the window, the batch
// command and the fuzzer, which picks the reader and gives the same result whatever it is.
#pragma once

#include <string>

#include "blif/load.h"
#include "verilog/yosys.h"

// The model at `path`, read by the reader for its format: BLIF, AIGER (.aag, .aig), or
// Verilog (.v, .sv) through yosys, whose `top` module is the model (empty: the one yosys
// chooses), or the design of a formal job (.sby), that of its first task. See load_blif_model for
// what a load writes beside the model and how it fails.
blif_load_result load_model(const std::string& path, const std::string& top = "");

// The design that yosys wrote, with its formal statements; yosys's output goes to
// path + ".log", and `path` names the design in messages.
blif_load_result load_yosys_output(const std::string& path, const yosys_blif& converted);
