// What a model is checked for: its properties, each an output of the automaton. A model
// read without formal statements has one property per output; one with them has its
// assertions and covers, and its outputs are no longer checked.
#pragma once

#include <string>

enum class property_kind { output, assertion, cover };

struct model_property {
    std::string name; // the automaton's output that decides it
    property_kind kind = property_kind::output;
    std::string source; // where it is written ("fifo.sv:42"); empty for an output
};

// "output", "assertion" or "cover", as results and JSON name them.
inline const char* property_kind_name(property_kind kind) {
    switch (kind) {
    case property_kind::assertion:
        return "assertion";
    case property_kind::cover:
        return "cover";
    case property_kind::output:
        break;
    }
    return "output";
}
