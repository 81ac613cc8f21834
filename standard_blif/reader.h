// Reading standard BLIF, as SIS, ABC and yosys write it, into a netlist: any non-blank run
// is a name, lines continue with a backslash, several models make a hierarchy, latches may
// name a clock and start free (initial value 2, 3 or none).
#pragma once

#include <string>

#include "netlist/netlist.h"

struct standard_blif_read {
    bool read = false;
    netlist model;
    std::string message; // when not read: "FILE:LINE: what stopped the reading"
};

// `file` names the text in messages.
standard_blif_read read_standard_blif(const std::string& text, const std::string& file);
