// The formal cells that yosys leaves in the BLIF it writes: each `.subckt $assert`,
// `$assume`, `$cover`, `$anyconst`, `$anyseq`, `$initstate`, `$live` ... with the cell's
// name (`.cname`) and source place (`.attr src`), taken out of the text so that the
// standard BLIF reader reads the rest.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct formal_cell {
    std::string type;   // "$assert", "$assume", ...
    std::string name;   // the label of the statement, or yosys's own name ("$assert$f.sv:5$3")
    std::string source; // the src attribute: "f.sv:5.14-5.35"; empty when yosys gave none
    // Each connection: the port bit ("A", "Y[2]") and the net.
    std::vector<std::pair<std::string, std::string>> ports;
    int line = 0; // of the .subckt line in the BLIF
};

struct formal_blif {
    std::string blif; // the text without the formal cells and without .cname and .attr lines
    std::vector<formal_cell> cells;
    // The latches that yosys made for formal statements clocked by `$global_clock`: the
    // source place of each such statement ("f.sv:6").
    std::vector<std::string> global_clock_places;
    // The clocks of the latches ("re clk") in the order met, each with the place of the
    // first statement it clocks (empty when it clocks none).
    std::vector<std::pair<std::string, std::string>> clocks;
    // Every latch: its line in the text, its clock ("re clk"; empty for none) and, for a
    // register that yosys made for a statement ($formal$..., $past$...), its place.
    struct latch {
        int line = 0;
        std::string clock;
        std::string place;
    };
    std::vector<latch> latches;
};

formal_blif take_formal_cells(const std::string& blif);

// Why the design cannot be read with one clock, naming the statement; empty when it can.
std::string clocking_refusal(const formal_blif& formal);

// "f.sv:5" for a src attribute "/path/f.sv:5.14-5.35": the file's own name and the line.
std::string source_place(const std::string& source);
