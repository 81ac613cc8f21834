// The word-level first pass over a BLIF file: collects the names of the model's inputs,
// outputs, registers, latch inputs and locals before any logic is read.
#pragma once

#include <list>
#include <set>
#include <string>

struct blif_declaration_scan {
    std::set<std::string> inputs;
    std::set<std::string> outputs;
    std::set<std::string> registers;         // second word of each `.latch` line
    std::set<std::string> latch_inputs;      // first word of each `.latch` line
    std::set<std::string> locals;            // other words of `.names` lines, as collected
    std::list<std::string> register_list;    // file order, repeats kept
    std::list<std::string> latch_input_list; // same length, entry k from the same line
};

// Scans the file word by word. A file that cannot be read counts as ended. Each word met
// after `.end` writes "preparsing file ..." to the standard error stream.
blif_declaration_scan scan_declarations(const char* path);
