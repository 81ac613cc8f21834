// What a model is checked for: its properties, each decided by an output of the automaton
// of the same name. A model read without formal statements has one property per output; one
// with them has its assertions and covers, and its outputs are no longer checked.
#pragma once

#include <optional>
#include <string>

enum class property_kind { output, assertion, cover };

struct model_property {
    std::string name; // the automaton's output that decides it
    property_kind kind = property_kind::output;
    std::string source; // where it is written ("fifo.sv:42"); empty for an output
    // Its number k in a witness ("b<k>") when the format numbers its properties (AIGER),
    // -1 for an output of such a format that is no property. Unset: the output's index.
    std::optional<int> witness_number;
};

// The property of an output that is checked as it is.
inline model_property output_property(const std::string& name) {
    model_property property;
    property.name = name;
    return property;
}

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

// The number that names the property of output `output_index` in a witness; negative for
// none.
inline int witness_number(const model_property& property, int output_index) {
    return property.witness_number.value_or(output_index);
}
