// Gives each role of a model's signals its own variable: registers, their next-state
// signals, inputs, outputs and locals. Real circuits reuse names across roles (shift
// registers, registered outputs, latched inputs, one signal feeding two latches); such a
// role gets an internal variable, joined to the model's signal by a buffer equation.
#pragma once

#include <list>
#include <map>
#include <set>
#include <string>

#include "blif/preparse_scan.h"

// Internal names hold a blank, which never occurs in a model's word, so they cannot clash
// with the model's own names.
std::string next_state_name(const std::string& register_name);
std::string register_variable_name(const std::string& register_name);

// target := source, filed in the forest once the whole model has been read.
struct buffer_equation {
    std::string target;
    std::string source;
};

struct model_signal_roles {
    std::list<std::string> register_vars;   // one per `.latch` line, in file order
    std::list<std::string> next_state_vars; // entry k feeds register_vars entry k
    std::set<std::string> inputs;
    std::set<std::string> outputs;
    std::set<std::string> locals;
    std::map<std::string, std::string> register_variable; // model's register name -> variable
    std::list<buffer_equation> buffers;
    std::string refusal; // one-line message when the model cannot be given a layout
};

// Sorts the scanned names into roles. The scan's inputs and outputs must be disjoint.
model_signal_roles assign_signal_roles(const blif_declaration_scan& scan);
