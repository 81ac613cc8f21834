// The loader's walk over the scanner's token set copies exactly what the scanner copies,
// on texts made of the characters that matter to it.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "blif/lexer.h"
#include "load/scanner_subset.h"

namespace {

// Runs the real scanner to the end of the text. Characters that no rule matches are echoed to the
// output stream, and that is the text returned. The global newline mode is saved and put back, so
// one text cannot change how the next is scanned.
std::string copied_by_scanner(const std::string& text) {
    const int mode = lex_blif_newline_mode;
    std::istringstream in(text);
    std::ostringstream out;
    blifFlexLexer lexer(&in, &out);
    while (lexer.yylex() != 0) {
    }
    lex_blif_newline_mode = mode;
    return out.str();
}

TEST(ScannerSubset, CopiesWhatTheScannerCopies) {
    // The text with a zero byte is built with its length, 3, because a plain literal would end at
    // that byte.
    const std::vector<std::string> texts = {
        "",
        ".model m\n.inputs a b\n.outputs y\n.names a b y\n11 1\n.end\n",
        "a[0] $x q.1 .subckt .MODEL .namesx 2 3a a3 \r\n",
        "# $[ comment\n$",
        ".en .end .e",
        std::string("x\0y", 3),
        "\xc3\xa9t\xc3\xa9 @_9 \\\n",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(characters_outside_scanner(text), copied_by_scanner(text)) << text;

    // Mixes pieces of keywords with separators and dropped characters, so random texts often hold
    // near-keywords.
    const std::string alphabet = ".model.names.end.latch.inputs.outputs a_@Z019 -#\\\n\r\t$[]=";
    // A fixed seed repeats the same texts on each run, so a mismatch can be found again.
    std::mt19937 random(7);
    for (int n = 0; n < 2000; ++n) {
        std::string text;
        // Lengths run from 0 to 39, the empty text included.
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        ASSERT_EQ(characters_outside_scanner(text), copied_by_scanner(text)) << text;
    }
}

} // namespace
