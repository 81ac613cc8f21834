// trelvane-check on standard BLIF: the benchmark circuits as their sources write them give
// the verdicts of their converted copies, and names of any characters are kept whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "command_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each JSON line without its output name and time, sorted: the figures of every output,
// whatever the outputs are called.
std::vector<std::string> figures_of_outputs(const std::string& out) {
    // The match ends at the next double quote, so this helper suits output names that contain
    // none. The pattern is static and compiled once for all calls.
    static const std::regex name(R"re("output": "[^"]*", )re");
    std::vector<std::string> lines;
    std::istringstream in(without_times(out));
    // The report field is cut as well, up to the end of the line, because it is derived from the
    // model's file name or path and would differ between two copies of one circuit.
    for (std::string line; std::getline(in, line);)
        lines.push_back(std::regex_replace(std::regex_replace(line, name, ""),
                                           std::regex(R"re(, "report": .*)re"), ""));
    // Sorting makes the comparison independent of the order in which a file lists its outputs.
    // Equal lines are kept, so the number of outputs still has to match.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Both forms of each circuit are run with the same two checks, and everything but names, times and
// reports must agree: verdicts, findings and states.
TEST_F(CheckCommand, SourceCircuitsGiveTheVerdictsOfTheirConvertedCopies) {
    const fs::path circuits = TRELVANE_BENCH_CIRCUITS_DIR;
    for (const char* name : {"s27", "s208", "s298", "dk14", "bbara", "lion9", "ex6", "mc"}) {
        const std::string file = std::string(name) + ".blif";
        // The two copies share a file name, so the source form gets its own directory. Creating it
        // again in later rounds is harmless, since create_directories accepts one that exists.
        fs::create_directories(dir / "original");
        fs::copy_file(circuits / "original" / file, dir / "original" / file);
        fs::copy_file(circuits / "clean" / file, dir / file);
        const std::vector<std::string> arguments = {"--json", "-c", "always-false", "-c",
                                                    "exists-true"};
        std::vector<std::string> original = arguments;
        original.push_back("original/" + file);
        std::vector<std::string> clean = arguments;
        clean.push_back(file);
        const command_result source = run(original);
        const command_result converted = run(clean);
        ASSERT_EQ(source.status, converted.status) << name << source.err;
        EXPECT_EQ(figures_of_outputs(source.out), figures_of_outputs(converted.out)) << name;
        // Two empty lists would compare equal, so this makes sure that the comparison above had
        // something to compare.
        EXPECT_FALSE(figures_of_outputs(source.out).empty()) << name;
    }
}

TEST_F(CheckCommand, NamesOfAnyCharactersAreKeptWhole) {
    // The latch r.1 starts at 0 and takes the value of $in[0] at each step, and q_out[0] is r.1
    // AND a\b, so it can become 1. The .names block of $ok" has no rows, which makes that output
    // constant 0 and its always-false check true.
    write_file(dir / "names.blif", ".model m\n.inputs $in[0] a\\b\n.outputs q_out[0] $ok\"\n"
                                   ".latch $in[0] r.1 re clk 0\n.names r.1 a\\b q_out[0]\n11 1\n"
                                   ".names $ok\"\n.end\n");
    const command_result result = run({"--json", "-c", "always-false", "-o", "$ok\"", "-o",
                                       "q_out[0]", "--report-dir", "reports", "names.blif"});
    // One check that is not verified is enough for status 3, although the other one is verified.
    EXPECT_EQ(result.status, 3) << result.err;
    // The output field holds the name itself with only JSON's own escapes, while the report path
    // holds the percent form: $ok" becomes %24ok%22.
    EXPECT_EQ(without_times(result.out),
              "{\"output\": \"$ok\\\"\", \"check\": \"always-false\", \"verified\": true, "
              "\"findings\": 0, \"states\": 2, \"seconds\": T, \"report\": "
              "\"reports/%24ok%22.always-false.rst\"}\n"
              "{\"output\": \"q_out[0]\", \"check\": \"always-false\", \"verified\": false, "
              "\"findings\": 2, \"states\": 2, \"seconds\": T, \"report\": "
              "\"reports/q_out%5B0%5D.always-false.rst\"}\n");
    // Only the file name is escaped; the text inside the report still uses the name from the
    // model.
    EXPECT_NE(read_file(dir / "reports/q_out%5B0%5D.always-false.rst").find("q_out[0]"),
              std::string::npos);

    // The waveform tool reads the trace back with every name as written.
    const command_result traced = run({"--method", "ic3", "-c", "always-false", "-o", "q_out[0]",
                                       "--vcd", "waves", "names.blif"});
    EXPECT_EQ(traced.status, 3) << traced.err;
    const std::string wave = (dir / "waves" / "q_out%5B0%5D.always-false.vcd").string();
    const std::string read_back = (dir / "read_back.vcd").string();
    // The trace goes to FST and back to VCD, and a failure of either tool gives a nonzero status.
    // The paths are quoted for the shell. ASSERT stops here because the file read next would
    // otherwise be missing or incomplete.
    ASSERT_EQ(
        std::system(("vcd2fst '" + wave + "' '" + wave + ".fst' >/dev/null 2>&1 && fst2vcd '" +
                     wave + ".fst' > '" + read_back + "'")
                        .c_str()),
        0);
    const std::string signals = read_file(read_back);
    // The space before and the " $end" after each name pin it whole, so a shortened or altered
    // name would not match.
    for (const char* name : {" $in[0] $end", " a\\b $end", " r.1 $end", " q_out[0] $end"})
        EXPECT_NE(signals.find(name), std::string::npos) << name << " in\n" << signals;
}

} // namespace
