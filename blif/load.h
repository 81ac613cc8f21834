// Loading a BLIF model into a symbolic automaton: the steps shared by the window, the
// batch command and the fuzzer, without any user interface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "automaton/automaton.h"
#include "netlist/property.h"

struct netlist;

// Texts shown to the user when a load fails.
inline constexpr const char* file_not_found_message = "file not found!";
inline constexpr const char* parse_error_message = "error in parsing file! ";
inline constexpr const char* dependence_loop_message = "ERROR DEPENDANCE LOOP DETECTED!";

struct blif_load_result {
    bool loaded = false;
    std::string message;                    // the failure's text for the user; empty after a load
    std::unique_ptr<b_automaton> automaton; // null unless loaded
    std::vector<std::string> output_names;  // by output index
    std::string log_name;                   // path + ".log", written by every attempt
    std::string rst_name;                   // path + ".rst", for the checks' reports
    // For witnesses, when the format has an order of its own (AIGER): the names of its
    // inputs and latches in that order. Empty otherwise.
    std::vector<std::string> witness_inputs;
    std::vector<std::string> witness_latches;
    // The netlist that a reader of a standard format read, from which the automaton is
    // made again to start from reset; null for the BLIF subset.
    std::shared_ptr<const netlist> model;
    // The model's properties by output index: the netlist's list in the automaton's order,
    // or one of kind output per output for the BLIF subset.
    std::vector<model_property> properties;
};

// The property that output `index` decides.
model_property property_of_output(const blif_load_result& model, int index);

// True when the model's formal statements replaced its outputs as what is checked.
bool outputs_replaced(const blif_load_result& model);

// Reads the model at `path`: pre-parse, parse, equation ordering, output names. The log
// file is created or truncated even when the model cannot be read. Diagnostics go to the
// standard error stream; a failed pre-parse ends the process with status 1.
blif_load_result load_blif_model(const std::string& path);
