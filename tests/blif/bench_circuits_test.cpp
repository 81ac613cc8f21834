// Every circuit of the benchmark collection loads, with the counts its README gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "automaton/automaton.h"
#include "blif/lexer.h"
#include "blif/load.h"

namespace {

namespace fs = std::filesystem;

// Loads every .blif model in two folders of the benchmark collection and compares inputs, outputs
// and latches with the table in its README. readme_counts() reads that table once into a map by
// circuit name; each model is then copied into a working directory, loaded from there and looked
// up by its stem. A fixed total at the end notices models that disappear from the folders. A
// second test loads one circuit whose output is also a register and checks both names.
struct circuit_counts {
    int inputs = -1, outputs = -1, latches = -1;
};

// The rows "| name | inputs | outputs | latches | ..." of the collection's README.
std::map<std::string, circuit_counts> readme_counts(const fs::path& readme) {
    std::map<std::string, circuit_counts> counts;
    std::ifstream in(readme);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string bar, name;
        circuit_counts c;
        char b1, b2, b3;
        // Reads a row such as "| abc | 4 | 1 | 3 |" piece by piece. The heading fails at the first
        // number, so it and other text lines are skipped without a special case. The name is read
        // up to the next blank, so the bars need spaces around them. If a name occurs twice, the
        // later row wins.
        if (row >> bar >> name >> b1 >> c.inputs >> b2 >> c.outputs >> b3 >> c.latches &&
            bar == "|" && b1 == '|' && b2 == '|' && b3 == '|')
            counts[name] = c;
    }
    return counts;
}

TEST(blif_bench_circuits, every_circuit_loads) {
    const fs::path bench = TRELVANE_BENCH_CIRCUITS_DIR;
    const auto counts = readme_counts(bench / "README.md");
    const fs::path work = "bench_circuits";
    fs::create_directories(work);

    int loaded = 0;
    for (const char* folder : {"clean", "registered_output"}) {
        for (const auto& entry : fs::directory_iterator(bench / folder)) {
            if (entry.path().extension() != ".blif")
                continue;
            const std::string name = entry.path().stem().string();
            // The folder is part of the copy's name, so circuits of the same name in both folders
            // do not overwrite each other.
            const fs::path copy = work / (std::string(folder) + "_" + name + ".blif");
            fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);

            // A global that outlives a single load; setting it here gives each circuit the same
            // starting state.
            lex_blif_newline_mode = 0;
            testing::internal::CaptureStderr();
            const blif_load_result result = load_blif_model(copy.string());
            // The capture ends before the first ASSERT, which leaves the test on failure and would
            // otherwise leave stderr captured.
            const std::string diagnostics = testing::internal::GetCapturedStderr();
            ASSERT_TRUE(result.loaded) << folder << "/" << name << ": " << result.message;
            // Only the two progress lines are allowed, so a warning fails the test even if the
            // model loads.
            EXPECT_EQ(diagnostics, "preparsing file ...\nparsing terminated ...\n") << name;
            // Guards the at() below, which throws for an unknown name; an unreadable README ends
            // up here too, since its map is empty.
            ASSERT_TRUE(counts.count(name)) << name << " is not in the README";
            const circuit_counts& c = counts.at(name);
            EXPECT_EQ(result.automaton->nb_inputs(), c.inputs) << name;
            EXPECT_EQ(result.automaton->nb_outputs(), c.outputs) << name;
            // Each latch of the model becomes one state variable of the automaton.
            EXPECT_EQ(result.automaton->nb_state_vars(), c.latches) << name;
            EXPECT_EQ(static_cast<int>(result.output_names.size()), c.outputs) << name;
            ++loaded;
        }
    }
    // Without the total, an empty folder would pass, because the loop would have nothing to check.
    EXPECT_EQ(loaded, 69);
}

TEST(blif_bench_circuits, registered_output_keeps_its_name) {
    const fs::path model =
        fs::path(TRELVANE_BENCH_CIRCUITS_DIR) / "registered_output" / "s1196.blif";
    fs::create_directories("bench_circuits");
    // Differs from the name the other test gives its copy of this circuit, so the two tests do not
    // write to the same path.
    const fs::path copy = "bench_circuits/registered_output_s1196_names.blif";
    fs::copy_file(model, copy, fs::copy_options::overwrite_existing);
    lex_blif_newline_mode = 0;
    testing::internal::CaptureStderr();
    const blif_load_result result = load_blif_model(copy.string());
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result.loaded);
    const auto& outputs = result.output_names;
    EXPECT_NE(std::find(outputs.begin(), outputs.end(), "G45"), outputs.end());
    const auto registers = result.automaton->state_vars_list();
    // The output keeps the plain name G45, and the register of the same signal is told apart by
    // the added "(register)".
    EXPECT_NE(std::find(registers.begin(), registers.end(), "G45 (register)"), registers.end());
}

} // namespace
