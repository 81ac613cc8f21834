// Loading a model: outcomes, log and report names, the log's copied characters, the
// newline mode carried from one load to the next, and files no model should crash on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "automaton/automaton.h"
#include "blif/blif_grammar.h"
#include "load_fixture.h"

namespace {

using blif_load = blif_load_fixture;

TEST_F(blif_load, smallest_model) {
    const blif_load_result result = load(".model m\n.end");
    // Without a line feed after `.end` the pre-parse prints no progress line, so only the line of
    // the second pass appears.
    EXPECT_EQ(diagnostics, terminated);
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(result.automaton->nb_outputs(), 0);
    EXPECT_EQ(result.automaton->nb_state_vars(), 0);
    EXPECT_TRUE(result.output_names.empty());
}

// The names come back sorted by character code, not in declaration order: upper case Y precedes
// a_b, and z is last. Only z has a cover, yet the model loads with all three outputs.
TEST_F(blif_load, output_names_in_output_order) {
    const blif_load_result result =
        load(".model m\n.inputs a\n.outputs z a_b Y\n.names a z\n1 1\n.end\n");
    EXPECT_EQ(diagnostics, preparsing + terminated);
    ASSERT_TRUE(result.loaded);
    EXPECT_EQ(result.output_names, (std::vector<std::string>{"Y", "a_b", "z"}));
}

// The suffixes are added to the complete path, so `x.blif` gives `x.blif.log` and not `x.log`.
TEST_F(blif_load, log_and_report_names_follow_the_path) {
    const blif_load_result result = load(".model m\n.end\n");
    EXPECT_EQ(result.log_name, path + ".log");
    EXPECT_EQ(result.rst_name, path + ".rst");
}

TEST_F(blif_load, missing_file_still_truncates_the_log) {
    const std::string missing = "missing_model.blif";
    // A file left by an earlier run would defeat the test. For the same reason the loader is
    // called directly, since the fixture's load() would first write a model.
    std::remove(missing.c_str());
    write_model_file(missing + ".log", "old text");
    const blif_load_result result = load_blif_model(missing);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.message, "file not found!");
    EXPECT_EQ(result.automaton, nullptr);
    EXPECT_EQ(result.log_name, missing + ".log");
    std::ifstream log(missing + ".log");
    // read_file() returns an empty string for an absent file too, so this check is what proves
    // that the log exists and was emptied.
    EXPECT_TRUE(log.good());
    EXPECT_EQ(read_file(missing + ".log"), "");
}

// The first two covers define a from b and b from a, a cycle with no register in it, and y reads
// from that cycle. The refusal comes back as a result with a null automaton; the process does not
// end.
TEST_F(blif_load, dependence_loop_refuses_the_model) {
    const blif_load_result result =
        load(".model m\n.outputs y\n.names b a\n1 1\n.names a b\n1 1\n.names a y\n1 1\n.end\n");
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.message, "ERROR DEPENDANCE LOOP DETECTED!");
    EXPECT_EQ(result.automaton, nullptr);
    EXPECT_TRUE(result.output_names.empty());
}

// The row `0 1` makes n = NOT q while the latch feeds n back into q. The path crosses a register,
// so q counts as present state and not as a function of n.
TEST_F(blif_load, feedback_through_a_register_is_no_loop) {
    const blif_load_result result =
        load(".model m\n.outputs y\n.latch n q 0\n.names q n\n0 1\n.names q y\n1 1\n.end\n");
    EXPECT_TRUE(result.loaded) << result.message;
}

// Six lines end in CR LF, so six carriage returns reach the log while the line feeds are consumed.
TEST_F(blif_load, log_holds_the_copied_characters) {
    const blif_load_result result =
        load(".model m\r\n.inputs a\r\n.outputs y\r\n.names a y\r\n1 1\r\n.end\r\n");
    EXPECT_TRUE(result.loaded) << diagnostics;
    EXPECT_EQ(read_file(result.log_name), "\r\r\r\r\r\r");
}

// The brackets of `a[b]` and the digit 2, which is not a value token, are copied to the log. The
// parse then fails before `[9]` is scanned, so those characters are absent.
TEST_F(blif_load, log_of_a_failed_parse_stops_at_the_error) {
    const blif_load_result result = load(".model m\n.inputs a[b]\n.latch n q 2\n.end\n[9]\n");
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(read_file(result.log_name), "[]2");
}

TEST_F(blif_load, accepted_line_structures) {
    const std::string accepted[] = {
        "# heading\n\n.model m\n.end\n",
        ".model m\n# comment\n.inputs a\n.end\n",
        ".model m\n.inputs a\n.outputs y\n.names a \\\ny\n1 \\\n1\n.end\n",
        ".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n\n\n# note\n0 1\n.end\n",
        ".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.end\n",
        ".model m\n.inputs a b\n.outputs y\n.names a b y\n11 1\n.latch y q 1\n.end\n",
    };
    for (const std::string& text : accepted) {
        // SetUp() runs once per test, not once per loop pass. The line feed after `.end` leaves
        // mode 1 behind, so the reset makes each text behave like a first load.
        lex_blif_newline_mode = 0;
        const blif_load_result result = load(text);
        EXPECT_TRUE(result.loaded) << text << diagnostics;
    }
}

// There is deliberately no reset between the two loads. The first starts in mode 0 and swallows
// the empty line, and the line feed after `.end` leaves mode 1. The second then receives TOKEN_NL
// where the grammar wants TOKEN_model, so identical text fails.
TEST_F(blif_load, newline_mode_is_carried_to_the_next_load) {
    const std::string leading_empty_line = "\n.model m\n.end\n";
    EXPECT_TRUE(load(leading_empty_line).loaded) << "a first load swallows the line feed";
    EXPECT_EQ(lex_blif_newline_mode, 1);
    const blif_load_result second = load(leading_empty_line);
    EXPECT_FALSE(second.loaded);
    EXPECT_EQ(diagnostics,
              preparsing + "syntax error, unexpected TOKEN_NL, expecting TOKEN_model\n");
}

// The length 26 counts the embedded NUL, at which a plain literal would be cut. The scanner copies
// that byte to the log and reads a and b as two names.
TEST_F(blif_load, nul_byte_is_copied_and_skipped) {
    const blif_load_result result = load(std::string(".model m\n.inputs a\0b\n.end\n", 26));
    EXPECT_TRUE(result.loaded) << diagnostics;
    EXPECT_EQ(read_file(result.log_name), std::string(1, '\0'));
}

TEST_F(blif_load, very_long_name) {
    const std::string name(100000, 'n');
    const blif_load_result result =
        load(".model m\n.inputs a\n.outputs " + name + "\n.names a " + name + "\n1 1\n.end\n");
    ASSERT_TRUE(result.loaded) << diagnostics;
    EXPECT_EQ(result.output_names, std::vector<std::string>{name});
}

TEST_F(blif_load, binary_garbage_ends_in_a_message) {
    std::string garbage;
    // The bytes are the same on each run. As 7919 is odd, 256 consecutive steps visit all byte
    // values once, starting 13, 252, 235, so the 4096 bytes hold each value 16 times.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    const blif_load_result result = load(garbage);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.message, "error in parsing file! ");
}

TEST_F(blif_load, declared_name_read_differently_is_no_variable) {
    // `a.b` is one name for the pre-parse and three tokens for the grammar, so the cover's
    // output b has no variable: the forest refuses that equation and the load goes on.
    const blif_load_result result = load(".model m\n.inputs x\n.names x a.b\n1 1\n.end\n");
    EXPECT_TRUE(result.loaded);
    // The dot is the single character of this model that the scanner copies instead of returning
    // as part of a token.
    EXPECT_EQ(read_file(result.log_name), ".");
}

using blif_load_death = blif_load_fixture;

// The shared signals are listed in sorted order, {a,b}, although `.inputs` names b first. This
// error ends the process with status 1 instead of returning a result, hence the death test.
TEST_F(blif_load_death, inputs_and_outputs_not_exclusive) {
    const std::string model =
        write_model_file("overlap_model.blif", ".model m\n.inputs b a c\n.outputs a b\n.end\n");
    EXPECT_EXIT(load_blif_model(model), testing::ExitedWithCode(1),
                exactly(preparsing +
                        "PARSING ERROR: sets of inputs and outputs are not exclusive !\n"
                        " --> Found Signal(s): {a,b}\n\n"
                        "preparsing of blif file failed ! aborting ...\n"));
}

// One shared signal prints without a comma, and the file's missing final line feed removes the
// progress line from the expected text.
TEST_F(blif_load_death, single_overlapping_signal) {
    const std::string model =
        write_model_file("overlap_one.blif", ".model m\n.inputs a b\n.outputs b c\n.end");
    EXPECT_EXIT(load_blif_model(model), testing::ExitedWithCode(1),
                exactly("PARSING ERROR: sets of inputs and outputs are not exclusive !\n"
                        " --> Found Signal(s): {b}\n\n"
                        "preparsing of blif file failed ! aborting ...\n"));
}

} // namespace
