// A sequential model as the readers of standard formats read it, before it becomes an
// automaton: its declared signals, its registers, the covers that define its logic and the
// properties it is checked for, all by name. Every reader fills one, and one builder makes the
// automaton of each.
#pragma once

#include <string>
#include <vector>

#include "blif/cover.h"
#include "netlist/property.h"

// A register's value in the initial states: fixed, or free (every value is an initial one).
enum class initial_value { zero = 0, one = 1, free = 2 };

struct netlist_register {
    std::string next; // the signal whose value the register takes at each step
    std::string name;
    initial_value initial = initial_value::zero;
};

// One function in cover form: names.back() is the signal defined, the other names are the
// columns of the rows. Rows hold 0, 1 or 2 (don't care) per column, output column last;
// rows with output 1 list the on-set, rows with output 0 the off-set, no rows is constant 0.
struct netlist_cover {
    std::vector<std::string> names;
    cover_rows rows;
};

struct netlist {
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    std::vector<netlist_register> registers;
    std::vector<netlist_cover> covers;
    // Signals that must be 1 at every step of a run: a run ends where one is 0.
    std::vector<std::string> constraints;
    // What is checked, in the reader's order: each property is decided by the output of its
    // name. Every reader lists its outputs here, or its assertions and covers instead. (A
    // netlist written as a braced list of its parts may leave it out.)
    std::vector<model_property> properties = {};
};
