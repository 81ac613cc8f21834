// The BLIF front end's parser object: the pre-parse that declares the model's signals
// and the grammar-driven parse that reads its logic and builds the automaton.
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "blif/lexer.h"
#include "blif/signal_roles.h"

class b_autom_dec;
class b_automaton;

class class_blif_parser {
public:
    // Makes this object the current parser (pblif_parser).
    class_blif_parser();
    ~class_blif_parser();
    class_blif_parser(const class_blif_parser&) = delete;
    class_blif_parser& operator=(const class_blif_parser&) = delete;

    // First pass: scans the file at `path` for declarations and creates the declaration
    // table. Returns 1; the outcome is preparse_ok.
    int preparse(const char* path);

    // Second pass over the tokens of `lexer`: 0 when the model was accepted (automaton then
    // holds it), 1 after a syntax error or a refused model, 2 when the parser ran out of
    // stack. Ends the process with status 1 when the pre-parse failed.
    int parse(std::ostream& trace, int mode);

    int preparse_ok = 0;
    int trace_mode = 0;
    std::ostream* trace_stream = nullptr;
    blifFlexLexer* lexer = nullptr; // not owned
    std::unique_ptr<b_autom_dec> declarations;
    std::unique_ptr<b_automaton> automaton;
    std::vector<int> initial_values; // one slot per register, by variable index
    model_signal_roles roles;
};

// The parser object the grammar's actions work on.
extern class_blif_parser* pblif_parser;
