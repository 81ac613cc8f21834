// Every place where the grammar stops a model, with the exact messages of the load.
#include <gtest/gtest.h>

#include <string>

#include "load_fixture.h"

namespace {

// The diagnostics field holds the whole expected text, not a fragment, so a case also pins the
// lines that come before the syntax error.
struct syntax_case {
    const char* name;
    std::string text;
    std::string diagnostics;
};

void PrintTo(const syntax_case& c, std::ostream* out) {
    *out << c.name;
}

// Builds one complete line, newline included, so that it can be appended directly to the preceding
// messages. Alternatives in the second argument are already joined with " or ".
std::string error(const std::string& unexpected, const std::string& expecting) {
    return "syntax error, unexpected " + unexpected + ", expecting " + expecting + "\n";
}

// Both strings must stay above syntax_table: namespace-scope objects in one source file are
// initialized in order of definition, and the table copies their text while it is being built.
const std::string part_start = "TOKEN_latch or TOKEN_names or TOKEN_end";
// Expected after the two names of a latch. In latch_value_2 the error is reported at the following
// .names, not at the 2 itself.
const std::string latch_value = "TOKEN_ZERO or TOKEN_ONE";

const syntax_case syntax_table[] = {
    {"word_before_model", "x\n.model m\n.end\n", preparsing + error("TOKEN_ident", "TOKEN_model")},
    {"empty_file", "", error("$end", "TOKEN_model")},
    {"no_model", ".inputs a\n.end\n", error("TOKEN_inputs", "TOKEN_model")},
    {"model_without_name", ".model\n.end\n", preparsing + error("TOKEN_end", "TOKEN_ident")},
    {"inputs_without_name", ".model m\n.inputs\n.outputs y\n.end\n",
     preparsing + error("TOKEN_outputs", "TOKEN_ident")},
    {"outputs_without_name", ".model m\n.outputs\n.end\n",
     preparsing + error("TOKEN_end", "TOKEN_ident")},
    {"names_without_name", ".model m\n.names\n.end\n",
     preparsing + error("TOKEN_NL", "TOKEN_ident")},
    {"latch_without_name", ".model m\n.latch\n.end\n",
     preparsing + error("TOKEN_end", "TOKEN_ident")},
    {"latch_with_one_name", ".model m\n.latch n\n.end\n", error("TOKEN_end", "TOKEN_ident")},
    {"blank_line_after_model", ".model m\n \n.end\n", preparsing + error("TOKEN_NL", part_start)},
    {"missing_end", ".model m\n.inputs a\n", error("$end", part_start)},
    {"value_in_inputs", ".model m\n.inputs a 0\n.end\n",
     preparsing + error("TOKEN_ZERO", part_start)},
    {"second_inputs_line", ".model m\n.inputs a\n.inputs b\n.end\n",
     preparsing + error("TOKEN_inputs", part_start)},
    {"inputs_after_outputs", ".model m\n.outputs y\n.inputs a\n.end\n",
     preparsing + error("TOKEN_inputs", part_start)},
    {"continued_inputs_line", ".model m\n.inputs a \\\nb\n.end\n",
     preparsing + error("TOKEN_NL", part_start)},
    {"latch_with_clock", ".model m\n.latch n q 0 re clk\n.end\n",
     preparsing + error("TOKEN_ident", part_start)},
    {"unknown_directive", ".model m\n.subckt x\n.end\n",
     preparsing + error("TOKEN_ident", part_start)},
    {"names_line_without_line_break", ".model m\n.names a y .end\n",
     preparsing + error("TOKEN_end", "TOKEN_NL")},
    {"latch_value_2", ".model m\n.latch n q 2\n.names n\n.end\n",
     preparsing + error("TOKEN_names", latch_value)},
    {"latch_value_missing_at_end", ".model m\n.latch n q", error("$end", latch_value)},
    {"row_without_line_break", ".model m\n.names a b y\n11 1 .end\n",
     preparsing + error("TOKEN_end", "TOKEN_NL")},
    {"blank_line_inside_cover", ".model m\n.names a b y\n11 1\n \n00 1\n.end\n",
     preparsing + error("TOKEN_NL", part_start)},
    {"empty_line_after_comment_line", ".model m\n.names a y\n1 1\n# c\n\n1 1\n.end\n",
     preparsing + error("TOKEN_NL", part_start)},
    {"second_model", ".model m\n.end\n.model n\n",
     preparsing + preparsing + preparsing + terminated + error("TOKEN_model", "$end")},
    {"blank_line_after_end", ".model m\n.end\n \n",
     preparsing + terminated + error("TOKEN_NL", "$end")},
    {"crlf_blank_line", ".model m\r\n\r\n.end\r\n", preparsing + error("TOKEN_NL", part_start)},
};

// The fixture supplies load() and the diagnostics it collects; WithParamInterface only adds the
// parameter, which lets an existing fixture be used with a table.
class syntax_errors : public blif_load_fixture, public testing::WithParamInterface<syntax_case> {};

TEST_P(syntax_errors, message_and_refusal) {
    const syntax_case& c = GetParam();
    // The load has to run before diagnostics is read, since that text is produced during the call.
    const blif_load_result result = load(c.text);
    EXPECT_EQ(diagnostics, c.diagnostics);
    EXPECT_FALSE(result.loaded);
    // The returned message is the same for every syntax error; the token names are found only in
    // the diagnostics compared above.
    EXPECT_EQ(result.message, "error in parsing file! ");
    // A refused load hands back no automaton, not even a partial one.
    EXPECT_EQ(result.automaton, nullptr);
}

// Each row becomes a separate test named after its first field, so a duplicate name in the table
// would be rejected by GoogleTest.
INSTANTIATE_TEST_SUITE_P(blif_grammar, syntax_errors, testing::ValuesIn(syntax_table),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
