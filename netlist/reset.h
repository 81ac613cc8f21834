// Starting from reset: a netlist made to spend its first steps with one input held at its
// active level, so that the states those steps reach are where every check starts. The
// model gets a small counter of reset steps; the input's readers read a signal that is the
// active level while it counts, then the input itself (or its inactive level when asked).
#pragma once

#include <string>
#include <vector>

#include "netlist/netlist.h"

struct reset_request {
    std::string input; // empty: no reset
    bool active_high = true;
    int steps = 1;
    bool hold_inactive = false;
};

// Names of what the reset phase adds. None is a name that yosys, ABC or an AIGER file
// gives, and reports leave them out.
inline constexpr const char* reset_counter_prefix = "$reset_phase";
inline constexpr const char* reset_done_name = "$reset_done";
inline constexpr const char* reset_driven_name = "$reset_driven";

// Whether a register is the counter of reset steps, not one of the design's.
inline bool is_reset_counter(const std::string& register_name) {
    return register_name.rfind(reset_counter_prefix, 0) == 0;
}

// The request written on the command line: "NAME" (active high) or "!NAME" (active low).
reset_request reset_named(const std::string& text);
// The text that asks for it, "!" before an active-low name.
std::string reset_text(const reset_request& request);

// Adds the reset phase to model; returns a message when the request names no input of the
// model or asks fewer than one step, and "" when done.
std::string add_reset_phase(netlist& model, const reset_request& request);

// The input that reset names by convention: the one input called rst, reset, rst_n, rstn,
// reset_n, resetn or nreset, or ending in _rst or _rst_n, in any case; active low when its
// name ends in n (and nreset). No input (empty name) when none or several are so called.
reset_request conventional_reset(const std::vector<std::string>& inputs);
