// An AIGER file as it is written, ASCII (aag) or binary (aig), versions 1.0 and 1.9: its
// literals, gates and symbol table, checked but not yet turned into a model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using aiger_literal = std::uint32_t;

struct aiger_latch {
    aiger_literal literal = 0;
    aiger_literal next = 0;
    aiger_literal reset = 0; // 0, 1, or the latch's own literal when it is uninitialised
};

struct aiger_and {
    aiger_literal output = 0;
    aiger_literal left = 0;
    aiger_literal right = 0;
};

struct aiger_file {
    std::uint32_t max_variable = 0;
    std::vector<aiger_literal> inputs;
    std::vector<aiger_latch> latches;
    std::vector<aiger_literal> outputs;
    std::vector<aiger_literal> bad;         // bad-state properties
    std::vector<aiger_literal> constraints; // invariant constraints
    std::vector<aiger_and> ands;
    // The symbol table's names, one per item, empty where the table names none.
    std::vector<std::string> input_names;
    std::vector<std::string> latch_names;
    std::vector<std::string> output_names;
    std::vector<std::string> bad_names;
};

struct aiger_read_result {
    aiger_file file;
    // Empty when the file was read; otherwise "line N: reason" or "byte N: reason".
    std::string error;
};

// Reads the bytes of an AIGER file. Refuses, with the place and the reason, a header that
// does not add up, a literal out of range or used without a definition, a variable defined
// twice, an AND whose inputs are not below its output, a cut-off binary gate, justice and
// fairness properties (liveness, which this reader does not take) and a malformed symbol.
aiger_read_result read_aiger(const std::string& bytes);
