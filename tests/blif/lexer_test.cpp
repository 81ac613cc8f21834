// Tokens, copied characters and the newline mode of the BLIF scanner.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "blif/blif_grammar.h"
#include "blif/lexer.h"

namespace {

// Identifier texts are stored apart from the token codes, so the two vectors do not line up by
// index. The log receives the characters that the scanner copies to its output instead of turning
// them into tokens.
struct scanned {
    std::vector<int> tokens;
    std::vector<std::string> identifiers;
    std::string log;
};

// The newline mode is a global that this helper neither sets nor restores: callers choose it
// beforehand and can read the mode left behind afterwards.
scanned scan(const std::string& text) {
    std::istringstream in(text);
    std::ostringstream log;
    blifFlexLexer lexer(&in, &log);
    scanned result;
    for (int token = lexer.yylex(); token != 0; token = lexer.yylex()) {
        result.tokens.push_back(token);
        // YYText() points into the scanner's buffer and is valid only until the next yylex() call,
        // so the text is copied at once.
        if (token == TOKEN_ident)
            result.identifiers.push_back(lexer.YYText());
    }
    EXPECT_EQ(lexer.yylex(), 0) << "the end of the input is sticky";
    result.log = log.str();
    return result;
}

constexpr int NL = TOKEN_NL, ID = TOKEN_ident, ZERO = TOKEN_ZERO, ONE = TOKEN_ONE;

struct lexer_case {
    const char* name;
    // With mode 0 a run of line feeds is swallowed and the mode becomes 1; with mode 1 the run is
    // returned as one TOKEN_NL.
    int start_mode;
    std::string text;
    std::vector<int> tokens;
    int end_mode;
    std::string log;
};

void PrintTo(const lexer_case& c, std::ostream* out) {
    *out << c.name;
}

class lexer_cases : public testing::TestWithParam<lexer_case> {};

// Each case sets the mode itself, so the result does not depend on what an earlier case left in
// the global.
TEST_P(lexer_cases, tokens_log_and_mode) {
    const lexer_case& c = GetParam();
    lex_blif_newline_mode = c.start_mode;
    const scanned result = scan(c.text);
    EXPECT_EQ(result.tokens, c.tokens);
    EXPECT_EQ(lex_blif_newline_mode, c.end_mode);
    EXPECT_EQ(result.log, c.log);
}

// The mode explains most rows. In `.model m\n \n.inputs a` the first line feed is swallowed and
// sets mode 1, the blank breaks the run, and the second line feed becomes TOKEN_NL; without the
// blank, both belong to one swallowed run. `.names` and a backslash continuation also set mode 1,
// while `.model`, `.inputs` and `.end` set it back to 0. A comment takes its line feed with it,
// whatever the mode. Strings holding a NUL are built with an explicit length, since a plain
// literal would be cut there.
const lexer_case lexer_table[] = {
    {"names_block",
     0,
     ".names a b c\n11 1\n.end",
     {TOKEN_names, ID, ID, ID, NL, ONE, ONE, ONE, NL, TOKEN_end},
     0,
     ""},
    {"header_line_feed_swallowed",
     0,
     ".model m\n.inputs a",
     {TOKEN_model, ID, TOKEN_inputs, ID},
     0,
     ""},
    {"run_of_line_feeds_is_one",
     0,
     ".model m\n\n\n.inputs a",
     {TOKEN_model, ID, TOKEN_inputs, ID},
     0,
     ""},
    {"blank_line_splits_run",
     0,
     ".model m\n \n.inputs a",
     {TOKEN_model, ID, NL, TOKEN_inputs, ID},
     0,
     ""},
    {"comment_swallows_row_end", 1, "11 1 # comment\n", {ONE, ONE, ONE}, 1, ""},
    {"backslash_continues_names", 0, ".names a \\\nb\n", {TOKEN_names, ID, ID, NL}, 1, ""},
    {"backslash_on_header_line", 0, ".inputs a \\\nb\n", {TOKEN_inputs, ID, ID, NL}, 1, ""},
    {"brackets_are_copied", 0, "a[0]", {ID, ZERO}, 0, "[]"},
    {"directive_prefix", 0, ".namesx", {TOKEN_names, ID}, 1, ""},
    {"unknown_directive", 0, ".subckt", {ID}, 0, "."},
    {"upper_case_directive", 0, ".MODEL", {ID}, 0, "."},
    {"dot_inside_name", 0, "a.b", {ID, ID}, 0, "."},
    {"digits_two_to_nine", 0, "2-9", {TOKEN_indif}, 0, "29"},
    {"identifier_after_digit", 0, "1a", {ONE, ID}, 0, ""},
    {"carriage_returns_copied", 0, ".model m\r\n.end\r\n", {TOKEN_model, ID, TOKEN_end}, 1, "\r\r"},
    {"crlf_blank_line_is_a_token", 0, ".model m\r\n\r\n", {TOKEN_model, ID, NL}, 1, "\r\r"},
    {"leading_line_feed_first_load", 0, "\n.model m", {TOKEN_model, ID}, 0, ""},
    {"leading_line_feed_later_load", 1, "\n.model m", {NL, TOKEN_model, ID}, 0, ""},
    {"every_directive",
     1,
     ".model .inputs .outputs .latch .names .end",
     {TOKEN_model, TOKEN_inputs, TOKEN_outputs, TOKEN_latch, TOKEN_names, TOKEN_end},
     0,
     ""},
    {"values", 0, "01-", {ZERO, ONE, TOKEN_indif}, 0, ""},
    {"comment_to_end_of_input", 0, "# .model", {}, 0, ""},
    {"nul_and_high_bytes", 0, std::string("a\0b\xff", 4), {ID, ID}, 0, std::string("\0\xff", 2)},
    {"blanks_and_tabs", 0, " \t a \t", {ID}, 0, ""},
    {"vertical_tab_and_form_feed", 0, "a\v\fb", {ID, ID}, 0, "\v\f"},
};

INSTANTIATE_TEST_SUITE_P(blif_lexer, lexer_cases, testing::ValuesIn(lexer_table),
                         [](const auto& info) { return std::string(info.param.name); });

// Bison numbers named tokens from 258 upwards in order of declaration, so this list pins that
// order: TOKEN_NL is 258 and TOKEN_ident, ten places on, is 268.
TEST(blif_lexer, token_codes) {
    const std::vector<int> codes = {TOKEN_NL,    TOKEN_model, TOKEN_inputs, TOKEN_outputs,
                                    TOKEN_latch, TOKEN_names, TOKEN_end,    TOKEN_ZERO,
                                    TOKEN_ONE,   TOKEN_indif, TOKEN_ident};
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i], 258 + static_cast<int>(i));
}

// `_` and `@` may start a name and digits may follow, so `_a@9` stays whole, whereas the table's
// `1a` splits into TOKEN_ONE and a name.
TEST(blif_lexer, identifier_texts) {
    lex_blif_newline_mode = 0;
    const scanned result = scan(".names _a@9 Zz_ @b\n");
    EXPECT_EQ(result.identifiers, (std::vector<std::string>{"_a@9", "Zz_", "@b"}));
}

// A million characters in one token make the scanner enlarge its buffer while a match is still in
// progress; the name must come out whole, and the short name behind it must still be found.
TEST(blif_lexer, name_longer_than_the_input_buffer) {
    lex_blif_newline_mode = 0;
    const std::string name(1000000, 'w');
    const scanned result = scan(".inputs " + name + " x\n");
    EXPECT_EQ(result.identifiers, (std::vector<std::string>{name, "x"}));
}

// After the first token the rest of `.model a` is already buffered. If yyrestart() kept it, the
// next token would be the identifier a instead of TOKEN_end.
TEST(blif_lexer, restart_drops_buffered_input) {
    lex_blif_newline_mode = 0;
    std::istringstream first(".model a");
    std::istringstream second(".end");
    std::ostringstream log;
    blifFlexLexer lexer(&first, &log);
    EXPECT_EQ(lexer.yylex(), TOKEN_model);
    lexer.yyrestart(&second);
    EXPECT_EQ(lexer.yylex(), TOKEN_end);
    EXPECT_EQ(lexer.yylex(), 0);
}

// A stream buffer whose reads fail, so the stream reading it goes bad.
class failing_buffer : public std::streambuf {
protected:
    // The istream catches this exception and sets badbit, as its exception mask is empty by
    // default, so the scanner meets a bad stream rather than a C++ exception.
    int_type underflow() override { throw std::ios_base::failure("read failed"); }
};

// The scanner is created inside the death statement, so it lives and exits in the child process.
// Status 2 tells a read failure apart from the status 1 used for errors in the model.
TEST(blif_lexer_death, failed_read_ends_with_status_2) {
    failing_buffer buffer;
    std::istream in(&buffer);
    std::ostringstream log;
    EXPECT_EXIT(
        {
            blifFlexLexer lexer(&in, &log);
            lexer.yylex();
        },
        testing::ExitedWithCode(2), "^input in flex scanner failed\n$");
}

} // namespace
