// Statements that trelvane does not check (liveness, fairness, statements clocked by
// $global_clock or by a second clock) left out of a design that has other assertions or
// covers, each with a warning that names it; a design with nothing else keeps them, and is
// refused for the first as before.
#pragma once

#include <string>
#include <vector>

#include "formal/formal_cells.h"

// Whether the reader makes something of a formal cell of that type.
bool is_read_cell(const std::string& type);

// Why a cell of a type that is not read is refused, naming the statement.
std::string statement_refusal(const formal_cell& cell);

struct kept_statements {
    formal_blif formal;                // without the statements left out, nor their registers
    std::vector<std::string> warnings; // one per statement left out
};

kept_statements without_refused_statements(const formal_blif& formal);
