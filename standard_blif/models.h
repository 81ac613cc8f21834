// The models of a standard BLIF file as written, one per `.model`, before the hierarchy is
// flattened: declarations, covers, latches and instances of other models, by local name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "netlist/netlist.h"
#include "standard_blif/text_lines.h"

struct blif_cover_block {
    std::vector<std::string> names; // inputs, then the signal defined
    cover_rows rows;
    int line = 0;
};

struct blif_latch_line {
    std::string input;
    std::string output;
    std::string type;    // fe, re, ah, al, as; empty when the line gives none
    std::string control; // the clock; empty or NIL when the line gives none
    initial_value initial = initial_value::free;
    int line = 0;
    std::string cell; // the library cell that made it ($_DFFE_PP_, ...); empty for a .latch
};

struct blif_instance {
    std::string directive; // .subckt or .gate
    std::string model;
    std::string name; // from a .cname line after it; empty when none
    std::vector<std::pair<blif_word, std::string>> connections; // formal (with its line), actual
    int line = 0;
};

struct blif_model {
    std::string name;
    int line = 0;
    std::vector<blif_word> inputs;
    std::vector<blif_word> outputs;
    std::vector<blif_cover_block> covers;
    std::vector<blif_latch_line> latches;
    std::vector<blif_instance> instances;
    bool black_box = false;
};

// Reads the directives of every model; throws blif_refusal on the first line it cannot read.
std::vector<blif_model> read_blif_models(const std::vector<blif_line>& lines,
                                         const std::string& file);
