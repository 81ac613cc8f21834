// Grammar actions: initial values, cover conversion and the automaton at `.end`.
#include "blif/actions.h"

#include <iostream>

#include "automaton/automaton.h"
#include "automaton/declarations.h"
#include "base/process.h"
#include "bdd/bdd.h"
#include "blif/parser.h"

// Turns what the BLIF grammar recognises into equations and finally an automaton, with the parser
// object carrying the state between calls. The pre-parse fills the roles first: preparse_accepted
// checks its outcome, record_initial_value looks registers up in it and build_automaton takes its
// buffers. Covers and initial values must be stored before build_automaton hands them to the
// automaton.
bool preparse_accepted(class_blif_parser& parser) {
    if (parser.preparse_ok == 0) {
        std::cerr << "preparsing of blif file failed ! aborting ..." << std::endl;
        end_process(1);
    }
    if (parser.roles.refusal.empty())
        return true;
    std::cerr << parser.roles.refusal << std::endl;
    return false;
}

std::string* identifier_text(class_blif_parser& parser) {
    // The text is copied because the lexer reuses its buffer for the next token; the caller owns
    // the string.
    return new std::string(parser.lexer->YYText(), parser.lexer->YYLeng());
}

bool record_initial_value(class_blif_parser& parser, const std::string& register_name, int value) {
    const auto found = parser.roles.register_variable.find(register_name);
    // An unknown name gives -1, so the range test below refuses it together with a variable that
    // has no initial-value slot.
    const long index = found == parser.roles.register_variable.end()
                           ? -1
                           : parser.declarations->ident_associe(found->second);
    if (index < 0 || index >= static_cast<long>(parser.initial_values.size())) {
        std::cerr << "PARSING ERROR: " << register_name << " on a .latch line is not a register !"
                  << std::endl;
        return false;
    }
    parser.initial_values[index] = value;
    return true;
}

void convert_cover(class_blif_parser& parser, const std::list<std::string>& names,
                   const cover_rows& rows) {
    class_equation_blif equation;
    equation.add_vars(names);
    equation.add_pla(rows);
    equation.bddexpression_convert(parser.declarations->wood_associee());
}

void build_automaton(class_blif_parser& parser) {
    // The single row 1 1 makes the target true exactly when the source is. These equations must be
    // in the forest before the automaton is created from it.
    for (const buffer_equation& buffer : parser.roles.buffers)
        convert_cover(parser, {buffer.source, buffer.target}, {{1, 1}});
    bddpp_manager* manager = parser.declarations->manager_associe();
    parser.automaton =
        std::make_unique<b_automaton>(parser.declarations.get(), parser.initial_values.data(),
                                      manager->Bdd_one(), manager->Bdd_zero());
    std::cerr << "parsing terminated ..." << std::endl;
    // Clearing the flag means another parse with this object needs a successful pre-parse first,
    // or preparse_accepted ends the process.
    parser.preparse_ok = 0;
}
