// yosys's internal gate library ($_AND_, $_MUX4_, $_SDFFE_PP0P_, ...), which write_blif
// leaves as instances of models that the file does not define. Each such instance is
// replaced by the covers and latches that say what the cell does, so that flattening and
// the netlist never meet a cell.
#pragma once

#include <string>
#include <vector>

#include "standard_blif/models.h"

// Replaces, in every model, each .subckt or .gate of a library cell that no model of the
// file defines. Registers keep their Q name and the clock on pin C as a latch's control;
// asynchronous controls act as yosys's async2sync makes them act: the register's output
// shows the forced value in the cycle the control is active, and the register takes it at
// the next edge. Throws blif_refusal, located in `file`, for latches, tristate buffers and
// instances whose pins do not match the cell.
void expand_library_cells(std::vector<blif_model>& models, const std::string& file);
