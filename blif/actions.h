// The work of the BLIF grammar's actions, one function per action kind, on the current
// parser object.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "blif/cover.h"

class class_blif_parser;

using owned_names = std::unique_ptr<std::list<std::string>>;
using owned_rows = std::unique_ptr<cover_rows>;

// Before the first token: ends the process when the pre-parse failed; false (after a
// one-line message) when the pre-parse refused the model's signal roles.
bool preparse_accepted(class_blif_parser& parser);

// The text of the identifier the lexer has just matched, as a new string.
std::string* identifier_text(class_blif_parser& parser);

// Stores a `.latch` line's initial value in the register's slot. False (after a one-line
// message) when the name read by the grammar is no register of the pre-parse.
bool record_initial_value(class_blif_parser& parser, const std::string& register_name, int value);

// Files the function of one `.names` block in the model's forest.
void convert_cover(class_blif_parser& parser, const std::list<std::string>& names,
                   const cover_rows& rows);

// At `.end`: files the buffer equations that join shared names, then creates the automaton.
void build_automaton(class_blif_parser& parser);
