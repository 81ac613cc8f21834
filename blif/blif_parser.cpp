// Life of the parser object and the process-wide pointer to the current one.
#include "automaton/automaton.h"
#include "automaton/declarations.h"
#include "blif/parser.h"

class_blif_parser* pblif_parser = nullptr;

class_blif_parser::class_blif_parser() {
    pblif_parser = this;
}

class_blif_parser::~class_blif_parser() {
    if (pblif_parser == this)
        pblif_parser = nullptr;
}
