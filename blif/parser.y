/* Grammar of the accepted BLIF subset. Each action hands its pieces to a named function
   of blif/actions.h; the strings and lists on the value stack are owned by the stack and
   released by the destructors below when a parse stops early. A cover is held by owning
   pointers while it is converted, since the conversion may end the process, and a hook
   of end_process may unwind instead. */

%define api.prefix {blif}
%define api.pure full
%define parse.error verbose
%define lr.type lalr
%define lr.default-reduction most

%code requires {
#include <list>
#include <string>
#include "blif/cover.h"
}

%code provides {
int bliflex(BLIFSTYPE* value);
void bliferror(const char* message);
}

%code {
#include "blif/actions.h"
#include "blif/parser.h"
}

%union {
    std::string* name;
    std::list<std::string>* names;
    int value;
    cover_row* row;
    cover_rows* rows;
}

/* The end of the input is shown as $end in syntax error messages. */
%token BLIFEOF 0 "$end"
%token TOKEN_NL TOKEN_model TOKEN_inputs TOKEN_outputs TOKEN_latch TOKEN_names TOKEN_end
%token TOKEN_ZERO TOKEN_ONE TOKEN_indif TOKEN_ident

%type <name> ident nom_circuit next_var actual_var
%type <names> ident_list declaration_bool
%type <value> initial_value value
%type <row> value_list prod
%type <rows> prod_list

%destructor { delete $$; } <name> <names> <row> <rows>

%start boolean_automaton

%%

boolean_automaton
    : { if (!preparse_accepted(*pblif_parser)) YYABORT; }
      nom_declaration input_declarations output_declarations equations_list TOKEN_end
        { build_automaton(*pblif_parser); }
    ;

nom_declaration
    : TOKEN_model nom_circuit       { delete $2; }
    ;

input_declarations
    : %empty
    | TOKEN_inputs ident_list       { delete $2; }
    ;

output_declarations
    : %empty
    | TOKEN_outputs ident_list      { delete $2; }
    ;

ident_list
    : ident                         { $$ = new std::list<std::string>{std::move(*$1)}; delete $1; }
    | ident_list ident              { $$ = $1; $$->push_back(std::move(*$2)); delete $2; }
    ;

ident
    : TOKEN_ident                   { $$ = identifier_text(*pblif_parser); }
    ;

equations_list
    : %empty
    | equations_list equation
    ;

equation
    : equation_latch
    | equation_bool
    ;

equation_latch
    : TOKEN_latch next_var actual_var initial_value
        { const bool recorded = record_initial_value(*pblif_parser, *$3, $4);
          delete $2; delete $3; if (!recorded) YYABORT; }
    ;

equation_bool
    : declaration_bool TOKEN_NL prod_list TOKEN_NL
        { const owned_names names($1); const owned_rows rows($3);
          convert_cover(*pblif_parser, *names, *rows); }
    | declaration_bool TOKEN_NL
        { const owned_names names($1); convert_cover(*pblif_parser, *names, cover_rows{}); }
    ;

declaration_bool
    : TOKEN_names ident_list        { $$ = $2; }
    ;

next_var
    : ident                         { $$ = $1; }
    ;

actual_var
    : ident                         { $$ = $1; }
    ;

initial_value
    : TOKEN_ZERO                    { $$ = 0; }
    | TOKEN_ONE                     { $$ = 1; }
    ;

prod_list
    : prod                          { $$ = new cover_rows{std::move(*$1)}; delete $1; }
    | prod_list TOKEN_NL prod       { $$ = $1; $$->push_back(std::move(*$3)); delete $3; }
    ;

prod
    : value_list                    { $$ = $1; }
    ;

value_list
    : value                         { $$ = new cover_row{$1}; }
    | value_list value              { $$ = $1; $$->push_back($2); }
    ;

value
    : TOKEN_ZERO                    { $$ = 0; }
    | TOKEN_ONE                     { $$ = 1; }
    | TOKEN_indif                   { $$ = 2; }
    ;

nom_circuit
    : ident                         { $$ = $1; }
    ;

%%
