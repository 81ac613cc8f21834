// The BLIF scanner class blifFlexLexer (generated from lexer.l) and the process-wide
// newline mode that decides whether a run of line feeds is a token.
#pragma once

#if !defined(yyFlexLexerOnce)
#define yyFlexLexer blifFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

// 1 while a run of line feeds is a TOKEN_NL, 0 while the next run is swallowed. Shared by
// every lexer object and never reset by a load: a load starts in the mode the previous
// one left. Tests set it explicitly.
extern int lex_blif_newline_mode;
