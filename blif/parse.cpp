// The second pass of a load: runs the generated parser over the lexer's tokens.
#include <iostream>

#include "blif/blif_grammar.h"
#include "blif/parser.h"

int class_blif_parser::parse(std::ostream& trace, int mode) {
    trace_stream = &trace;
    trace_mode = mode;
    return blifparse();
}

int bliflex(BLIFSTYPE*) {
    return pblif_parser->lexer->yylex();
}

void bliferror(const char* message) {
    std::cerr << message << std::endl;
}
