// Witnesses in the form model checkers of AIGER files exchange: for a bad-state property
// reached, "1", "b<k>", the latches' initial values, one line of input values per step and
// "."; for a property proved, "0", "b<k>" and ".".
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "proof/circuit.h"
#include "proof/trace.h"

// The order of a witness's columns: the names of the inputs and of the latches. An input or
// latch that the circuit does not have (nothing reads it) is written 0.
struct witness_columns {
    std::vector<std::string> inputs;
    std::vector<std::string> latches;
};

// The columns of a model without an order of its own: its free signals and registers.
witness_columns circuit_columns(const sequential_circuit& circuit);

void write_unsafe_witness(std::ostream& out, int property, const sequential_circuit& circuit,
                          const trace& run, const witness_columns& columns);
void write_safe_witness(std::ostream& out, int property);
