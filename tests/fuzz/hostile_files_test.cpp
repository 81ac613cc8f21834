// Files no model should crash on, from the fuzzing of the loader: each load ends with the
// message the user is shown and the diagnostics of the standard error stream, exactly.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "automaton/automaton.h"
#include "blif/lexer.h"
#include "blif/load.h"

namespace {

using namespace std::string_literals;

struct hostile_file {
    const char* name;
    std::string bytes;
    std::string message;     // empty when the model loads
    std::string diagnostics; // everything written to the standard error stream
};

void PrintTo(const hostile_file& test, std::ostream* out) {
    *out << test.name;
}

const std::string preparsing = "preparsing file ...\n";
const std::string terminated = "parsing terminated ...\n";

const hostile_file hostile_files[] = {
    {"empty", "", parse_error_message, "syntax error, unexpected $end, expecting TOKEN_model\n"},
    {"cut_inside_a_row", ".model m\n.inputs a b\n.outputs y\n.names a b y\n1", parse_error_message,
     "syntax error, unexpected $end, expecting TOKEN_NL\n"},
    {"zero_byte_inside_a_name", ".model m\n.inputs a\0b\n.outputs y\n.names a y\n1 1\n.end\n"s, "",
     preparsing + terminated},
    {"high_bytes_after_a_name", ".model m\n.inputs a\n.outputs y\n.names a y\xfe\xff\n1 1\n.end\n",
     "", preparsing + terminated},
    {"carriage_return_line_ends",
     ".model m\r\n.inputs a\r\n.outputs y\r\n.names a y\r\n1 1\r\n.end\r\n", "",
     preparsing + terminated},
    {"register_name_the_scanner_splits", ".model m\n.outputs y\n.latch n q\xff 0\n.end\n",
     parse_error_message, preparsing + "PARSING ERROR: q on a .latch line is not a register !\n"},
};

class hostile_file_load : public testing::TestWithParam<hostile_file> {
protected:
    void SetUp() override { lex_blif_newline_mode = 0; }
};

TEST_P(hostile_file_load, gives_its_message_and_diagnostics) {
    const hostile_file& test = GetParam();
    const std::string path = std::string(test.name) + ".blif";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << test.bytes;
    testing::internal::CaptureStderr();
    const blif_load_result result = load_blif_model(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), test.diagnostics);
    EXPECT_EQ(result.message, test.message);
    EXPECT_EQ(result.loaded, test.message.empty());
    EXPECT_EQ(result.automaton != nullptr, test.message.empty());
}

INSTANTIATE_TEST_SUITE_P(fuzzing_findings, hostile_file_load, testing::ValuesIn(hostile_files),
                         [](const testing::TestParamInfo<hostile_file>& info) {
                             return info.param.name;
                         });

// A directory opens like a file but every read fails: it is no model, and the program
// goes on instead of stopping in the scanner.
TEST(hostile_path, directory_is_not_found) {
    const std::string path = "folder.blif";
    mkdir(path.c_str(), 0755);
    lex_blif_newline_mode = 0;
    testing::internal::CaptureStderr();
    const blif_load_result result = load_blif_model(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.message, file_not_found_message);
    EXPECT_TRUE(std::ifstream(path + ".log").is_open());
}

} // namespace
