// The answers to a command-line argument.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Compares command-line arguments with the full text they are answered by, then checks which
// arguments count as a model file. The first part is a table of argument and answer pairs run
// through one test body; the second builds a real folder and file to ask about.
const char* const version_answer = "        trelvane: symbolic analyser of blif files\n"
                                   "        author Quenvel, version 0.3.0";
const char* const unknown_answer = "unknown option ...try no option or -h !";

struct answer_case {
    const char* argument;
    const char* answer;
};

class CommandLine : public testing::TestWithParam<answer_case> {};

TEST_P(CommandLine, AnswersTheFirstArgument) {
    EXPECT_EQ(command_line_answer(GetParam().argument), GetParam().answer);
}

// The match is exact: case counts, and neither a longer option such as -hv nor a trailing blank is
// accepted as -h.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    testing::Values(answer_case{"-h", version_answer}, answer_case{"-v", version_answer},
                    answer_case{"-H", unknown_answer}, answer_case{"-V", unknown_answer},
                    answer_case{"--h", unknown_answer}, answer_case{"-hv", unknown_answer},
                    answer_case{"-h ", unknown_answer}, answer_case{"h", unknown_answer},
                    answer_case{"-", unknown_answer}, answer_case{"", unknown_answer},
                    answer_case{"model.blif", unknown_answer}));

// An argument opens the window on a model only when it names an existing regular file;
// everything else keeps the one-message answer above.
TEST(CommandLineModel, OnlyAnExistingRegularFileIsAModel) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / "command_line_model";
    std::filesystem::create_directories(folder);
    const std::string model = (folder / "counter.blif").string();
    std::ofstream(model) << ".model m\n.end\n";
    EXPECT_TRUE(names_model_file(model));
    EXPECT_FALSE(names_model_file((folder / "missing.blif").string()));
    // The folder exists, so existence alone is not enough to be a model.
    EXPECT_FALSE(names_model_file(folder.string()));
    // A bare name is looked up in the working directory, so the tests must not run where a
    // model.blif lies.
    EXPECT_FALSE(names_model_file("model.blif"));
    EXPECT_FALSE(names_model_file("-h"));
    EXPECT_FALSE(names_model_file(""));
}

} // namespace
