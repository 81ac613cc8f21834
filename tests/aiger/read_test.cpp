// The AIGER reader on small files: what it reads from each section of both forms, and the
// place and reason of every refusal.
#include <gtest/gtest.h>

#include <string>

#include "aiger/aiger_file.h"

namespace {

using namespace std::string_literals;

// Feeds small AIGER texts to read_aiger and compares what comes back. Each entry of refused_files
// runs as its own test through RefusedAigerFile, which expects the entry's message word for word.
// The two AigerRead tests take files that must be accepted, one for the ASCII form and one for the
// binary form, and check the fields of the result, down to single gates, resets and names.
struct refused_file {
    const char* name;
    // Held as a string with its own length because some binary files contain zero bytes. Those
    // literals carry the s suffix; without it the bytes would end at the first zero.
    std::string bytes;
    // Lines count from 1 but bytes from 0: after a header of 14 bytes and an output line of 2, the
    // first delta is at byte 16.
    std::string error;
};

// GoogleTest finds this overload through the namespace of the type, so it must stay beside the
// struct; failures then show the name, not a dump of the bytes.
void PrintTo(const refused_file& test, std::ostream* out) {
    *out << test.name;
}

// The two forms differ on the header sum. Binary needs M to equal I + L + A, while an ASCII file
// with a larger M passes the header and fails only where a literal reads a variable without a
// definition, as in undefined_variable. Deltas are subtracted in turn: for AND 6, a left delta of
// 2 gives 4, so a right delta of 5 falls below literal 0.
const refused_file refused_files[] = {
    {"empty", "", "line 1: the file does not start with 'aag' or 'aig'"},
    {"other_format", ".model m\n", "line 1: the file does not start with 'aag' or 'aig'"},
    {"short_header", "aag 1 1 0\n",
     "line 1: the header needs at least M I L O A, it has 3 numbers"},
    {"header_double_blank", "aag 1  1 0 0 0\n", "line 1: expected a number, found ' '"},
    {"header_letter", "aag 1 1 0 0 x\n", "line 1: expected a number, found 'x'"},
    {"header_too_large", "aag 99999999999 0 0 0 0\n", "line 1: number too large"},
    {"too_many_variables", "aig 67108864 67108864 0 0 0\n",
     "line 1: M = 67108864 is more variables than this reader takes"},
    {"ascii_header_short_of_variables", "aag 1 1 1 0 1\n2\n4 2\n6 2 4\n",
     "line 1: the header does not add up: M = 1 but I + L + A = 3"},
    {"binary_header_not_exact", "aig 3 1 1 0 0\n2\n",
     "line 1: the header does not add up: M = 3 but I + L + A = 2"},
    {"header_announces_more_than_the_file", "aag 1000 1000 0 0 0\n2\n",
     "line 1: the header announces 1000 items, more than the file can hold"},
    {"justice", "aag 1 1 0 0 0 0 0 1 0\n2\n1\n2\n",
     "line 1: J = 1: justice properties are liveness, not safety, and are not read"},
    {"fairness", "aag 1 1 0 0 0 0 0 0 1\n2\n2\n",
     "line 1: F = 1: fairness constraints are liveness, not safety, and are not read"},
    {"odd_input", "aag 1 1 0 0 0\n3\n", "line 2: input literal 3 is not an even literal above 1"},
    {"constant_input", "aag 1 1 0 0 0\n0\n",
     "line 2: input literal 0 is not an even literal above 1"},
    {"input_twice", "aag 2 2 0 0 0\n2\n2\n",
     "line 3: input literal 2 defines variable 1 a second time"},
    {"output_out_of_range", "aag 1 1 0 1 0\n2\n4\n",
     "line 3: literal 4 is out of range (the largest is 3)"},
    {"and_input_out_of_range", "aag 2 1 0 1 1\n2\n4\n4 2 6\n",
     "line 4: literal 6 is out of range (the largest is 5)"},
    {"latch_next_out_of_range", "aag 2 1 1 0 0\n2\n4 9\n",
     "line 3: literal 9 is out of range (the largest is 5)"},
    {"and_reads_itself", "aag 3 2 0 1 1\n2\n4\n6\n6 2 7\n",
     "line 5: AND 6 reads 7, which is not below it"},
    {"and_reads_a_later_gate", "aag 4 1 0 1 2\n2\n6\n6 2 8\n8 2 3\n",
     "line 4: AND 6 reads 8, which is not below it"},
    {"undefined_variable", "aag 2 1 0 1 0\n2\n4\n",
     "line 3: literal 4 reads variable 2, which nothing defines"},
    {"latch_reset_other", "aag 3 1 1 0 0\n2\n4 2 6\n",
     "line 3: reset 6 of latch 4 is neither 0, 1 nor the latch itself"},
    {"cut_before_outputs", "aag 1 1 0 1 0\n2\n", "line 3: the file ends before its outputs"},
    {"cut_inside_a_latch", "aag 2 1 1 0 0\n2\n4", "line 3: the file ends inside a line"},
    {"trailing_word", "aag 1 1 0 0 0\n2 x\n", "line 2: expected the end of the line, found ' '"},
    {"binary_cut_inside_a_delta", "aig 3 2 0 1 1\n6\n\x82", "byte 17: the file ends inside AND 6"},
    {"binary_cut_before_a_gate", "aig 4 2 0 1 2\n8\n\x02\x02",
     "byte 18: the file ends inside AND 8"},
    {"binary_left_delta_zero", "aig 3 2 0 1 1\n6\n\x00\x00"s,
     "byte 16: AND 6 has left delta 0: its input is not below it"},
    {"binary_left_delta_below_zero", "aig 3 2 0 1 1\n6\n\x07\x00"s,
     "byte 16: AND 6 has left delta 7: its input is not below it"},
    {"binary_right_delta_below_zero", "aig 3 2 0 1 1\n6\n\x02\x05",
     "byte 16: AND 6 has right delta 5, below literal 0"},
    {"binary_delta_too_large", "aig 3 2 0 1 1\n6\n\xff\xff\xff\xff\xff\x01",
     "byte 16: AND 6 has a delta too large"},
    {"symbol_of_nothing", "aag 1 1 0 0 0\n2\ni1 x\n",
     "line 3: symbol i1 names nothing: there are 1"},
    {"symbol_without_name", "aag 1 1 0 0 0\n2\ni0 \n", "line 3: symbol i0 has no name"},
    {"symbol_named_twice", "aag 1 1 0 0 0\n2\ni0 x\ni0 y\n", "line 4: symbol i0 is named twice"},
    {"symbol_letter", "aag 1 1 0 0 0\n2\nx\n",
     "line 3: expected a symbol (i, l, o, b or c) or the comments, found 'x'"},
    {"binary_symbol_letter", "aig 1 1 0 0 0\nz0 a\n",
     "byte 14: expected a symbol (i, l, o, b or c) or the comments, found 'z'"},
};

class RefusedAigerFile : public testing::TestWithParam<refused_file> {};

TEST_P(RefusedAigerFile, SaysWhereAndWhy) {
    const aiger_read_result result = read_aiger(GetParam().bytes);
    EXPECT_EQ(result.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Malformed, RefusedAigerFile, testing::ValuesIn(refused_files),
                         [](const testing::TestParamInfo<refused_file>& info) {
                             // The name becomes part of the test's name, so each entry needs a
                             // different one made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(AigerRead, AsciiVersionOneNineWithEverySection) {
    // Two inputs, a latch with each kind of reset, an output, a bad state, a constraint,
    // gates out of order, symbols with blanks, comments, and no newline at the end.
    const std::string text = "aag 7 2 3 1 2 2 1\n2\n4\n6 13\n8 6 1\n10 11 10\n12\n3\n14\n14\n"
                             "14 12 4\n12 2 5\ni0 first input\nl2 held\nb0 bad\nc\ncomment\n"
                             "i1 not a symbol";
    const aiger_read_result result = read_aiger(text);
    // A fatal check, since the lines below index into lists that a refused file may leave empty.
    ASSERT_EQ(result.error, "");
    const aiger_file& file = result.file;
    EXPECT_EQ(file.max_variable, 7u);
    EXPECT_EQ(file.inputs, (std::vector<aiger_literal>{2, 4}));
    ASSERT_EQ(file.latches.size(), 3u);
    // 13 is the negation of gate 12, which the file defines only further down: a latch may read
    // ahead.
    EXPECT_EQ(file.latches[0].next, 13u);
    // The line of latch 6 gives no reset, which reads as 0.
    EXPECT_EQ(file.latches[0].reset, 0u);
    EXPECT_EQ(file.latches[1].reset, 1u);
    // The latch's own literal is kept as its reset, which marks a free start.
    EXPECT_EQ(file.latches[2].reset, 10u);
    EXPECT_EQ(file.outputs, (std::vector<aiger_literal>{12}));
    EXPECT_EQ(file.bad, (std::vector<aiger_literal>{3, 14}));
    EXPECT_EQ(file.constraints, (std::vector<aiger_literal>{14}));
    ASSERT_EQ(file.ands.size(), 2u);
    // Gates keep the order of the file: 12 comes second although 14 reads it. That order is free,
    // but a gate may only read literals below its own, and 12 is below 14.
    EXPECT_EQ(file.ands[1].output, 12u);
    EXPECT_EQ(file.ands[1].left, 2u);
    EXPECT_EQ(file.ands[1].right, 5u);
    // Names have one entry per item, empty where no symbol names it. Input 1 stays unnamed because
    // its would-be symbol comes after the c line, where the comments begin.
    EXPECT_EQ(file.input_names, (std::vector<std::string>{"first input", ""}));
    EXPECT_EQ(file.latch_names, (std::vector<std::string>{"", "", "held"}));
    EXPECT_EQ(file.output_names, (std::vector<std::string>{""}));
    EXPECT_EQ(file.bad_names, (std::vector<std::string>{"bad", ""}));
}

TEST(AigerRead, BinaryGatesFromTheirDeltas) {
    // Inputs 2 and 4, latch 6 (next 9, reset itself); gates 8 = 6 & 4 and
    // 10 = 8' & 2: deltas (2, 2) and (1, 7); then a delta of two bytes in a second file.
    const std::string bytes = "aig 5 2 1 1 2\n9 6\n10\n\x02\x02\x01\x07o0 out\n";
    // The symbol o0 follows the last delta with no line end between them, so the reader must stop
    // after exactly two deltas per gate.
    const aiger_read_result result = read_aiger(bytes);
    ASSERT_EQ(result.error, "");
    const aiger_file& file = result.file;
    // The file lists no input literals: the binary form implies them by position, and likewise
    // latch 6, whose line holds only its next literal and reset.
    EXPECT_EQ(file.inputs, (std::vector<aiger_literal>{2, 4}));
    ASSERT_EQ(file.latches.size(), 1u);
    EXPECT_EQ(file.latches[0].literal, 6u);
    EXPECT_EQ(file.latches[0].reset, 6u);
    ASSERT_EQ(file.ands.size(), 2u);
    EXPECT_EQ(file.ands[0].output, 8u);
    // The left delta counts down from the output, 8 - 2 = 6, and the right one from the left
    // input, 6 - 2 = 4.
    EXPECT_EQ(file.ands[0].left, 6u);
    EXPECT_EQ(file.ands[0].right, 4u);
    EXPECT_EQ(file.ands[1].output, 10u);
    // Here 10 - 1 = 9 and 9 - 7 = 2.
    EXPECT_EQ(file.ands[1].left, 9u);
    EXPECT_EQ(file.ands[1].right, 2u);
    EXPECT_EQ(file.output_names, (std::vector<std::string>{"out"}));

    // 200 inputs: gate 402 = 401' & 2 is deltas 1 and 399 (0x8f 0x03).
    const aiger_read_result wide = read_aiger("aig 201 200 0 1 1\n402\n\x01\x8f\x03");
    // Each byte carries seven bits, the low ones first, and a set high bit says that another
    // follows: 0x8f gives 15 and 0x03 gives 3 * 128 = 384, together 399. The right input is then
    // 401 - 399 = 2.
    ASSERT_EQ(wide.error, "");
    EXPECT_EQ(wide.file.ands[0].left, 401u);
    EXPECT_EQ(wide.file.ands[0].right, 2u);
}

} // namespace
