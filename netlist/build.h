// The automaton of a netlist: the same declaration table, forest and initial values as the
// subset reader builds, so that every check and method works on what any reader read.
#pragma once

#include <memory>
#include <string>

#include "automaton/automaton.h"
#include "netlist/netlist.h"

struct built_automaton {
    std::unique_ptr<b_automaton> automaton; // null when refused
    std::string refusal;                    // one line saying why, when refused
};

// Gives each role of a signal its own variable, as the subset reader does, files every
// cover in the forest and makes the automaton; its equations are not yet ordered. Refuses
// a netlist whose inputs and outputs overlap, a signal defined twice, a register or input
// that a cover defines, a register that is also an input, and a register on two latches.
// Every cover row must have one value per name; each constraint must be a signal that a
// cover defines and that is neither input, output nor register.
built_automaton build_automaton(const netlist& model);
