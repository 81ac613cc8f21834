// The Verilog examples through each way yosys writes BLIF (hierarchical after synth, flat
// and-inverter after abc -g AND, -impltf, -gates, -conn), the flat file as ABC writes it,
// and read directly as Verilog: every file loads, every method gives the same verdicts, and
// they are ABC's pdr verdicts wherever the initial values are defined. A design with
// registers that start free is compared only as read directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "../command_output.h"
#include "command_fixture.h"

namespace {

namespace fs = std::filesystem;

struct design {
    const char* name;
    bool initial_values_defined;
};

const design designs[] = {
    {"traffic_light", true}, {"free_start", false},     {"two_counters", true},
    {"small_memory", true},  {"gray_counter", true},    {"lock", true},
    {"async_reset", true},   {"credit_counter", false},
};

// yosys's commands after synthesis, by route; the flat and-inverter route comes first.
const std::pair<const char*, const char*> routes[] = {
    {"and", "synth -flatten -top T; async2sync; dffunmap; abc -g AND; opt_clean; write_blif"},
    {"synth", "synth -top T; async2sync; dffunmap; opt_clean; write_blif"},
    {"impltf", "synth -flatten -top T; async2sync; dffunmap; opt_clean; write_blif -impltf"},
    {"gates", "synth -top T; async2sync; dffunmap; opt_clean; write_blif -gates"},
    {"conn", "synth -top T; async2sync; dffunmap; opt_clean; write_blif -conn"},
};

std::string with_top(std::string commands, const std::string& top) {
    for (std::size_t at = commands.find("-top T"); at != std::string::npos;
         at = commands.find("-top T", at + 1))
        commands.replace(at + 5, 1, top);
    return commands;
}

// The names on the .outputs line, in order: ABC numbers the outputs so.
std::vector<std::string> outputs_line(const std::string& blif) {
    std::istringstream lines(blif);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(".outputs", 0) == 0) {
            std::istringstream words(line.substr(8));
            return {std::istream_iterator<std::string>(words),
                    std::istream_iterator<std::string>()};
        }
    }
    return {};
}

TEST_F(CheckCommand, YosysRoutesLoadAndAgreeWithAbc) {
    for (const design& d : designs) {
        SCOPED_TRACE(d.name);
        const std::string source = "verilog/" + std::string(d.name) + ".v";
        std::vector<std::string> files = {source};
        for (const auto& [route, commands] : routes) {
            const std::string file = std::string(d.name) + "." + route + ".blif";
            const std::string script = "read_verilog -sv " + source + "; hierarchy -check -top " +
                                       d.name + "; " + with_top(commands, d.name) + " " + file;
            command_output("cd '" + dir.string() + "' && yosys -q -p '" + script + "' 2>&1");
            ASSERT_TRUE(fs::exists(dir / file)) << script;
            files.push_back(file);
        }
        // ABC's own writing of the flat and-inverter file.
        const std::string rewritten = std::string(d.name) + ".abc.blif";
        command_output("cd '" + dir.string() + "' && berkeley-abc -c 'read_blif " + files[1] +
                       "; write_blif " + rewritten + "' 2>&1");
        ASSERT_TRUE(fs::exists(dir / rewritten));
        files.push_back(rewritten);

        // yosys's synthesis may give a register without initial value any value it likes,
        // so a design with such registers keeps its meaning only when read directly.
        std::map<std::string, std::string> first; // the verdicts of explore on the .v file
        for (const std::string& file : files) {
            const bool compared = d.initial_values_defined || file == source;
            for (const char* method : {"explore", "ic3", "auto"}) {
                if (!compared && std::string(method) != "explore")
                    continue;
                const command_result result =
                    run({"--json", "-c", "always-false", "--method", method, file});
                ASSERT_NE(result.status, 2) << file << " " << method << ": " << result.err;
                const std::map<std::string, std::string> found = verdicts(result.out);
                if (first.empty())
                    first = found;
                if (compared) {
                    EXPECT_EQ(found, first) << file << " " << method;
                }
            }
        }
        ASSERT_FALSE(first.empty());
        if (!d.initial_values_defined)
            continue;

        const std::string flat = files[1];
        const std::vector<std::string> outputs = outputs_line(read_file(dir / flat));
        ASSERT_EQ(outputs.size(), first.size());
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            const std::string abc =
                command_output("cd '" + dir.string() + "' && berkeley-abc -c 'read_blif " + flat +
                               "; strash; cone -O " + std::to_string(k) + " -s; pdr' 2>&1");
            const bool proved = abc.find("Property proved") != std::string::npos;
            ASSERT_TRUE(proved || abc.find("was asserted") != std::string::npos) << abc;
            EXPECT_EQ(first[outputs[k] + " always-false"], proved ? "true" : "false") << outputs[k];
        }
    }
}

// A plain BLIF file with every latch's initial value made free.
std::string without_initial_values(const std::string& blif) {
    std::istringstream lines(blif);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        const std::vector<std::string> words = {std::istream_iterator<std::string>(in),
                                                std::istream_iterator<std::string>()};
        if (!words.empty() && words[0] == ".latch" && (words.size() == 4 || words.size() == 6))
            line = line.substr(0, line.find_last_not_of(" \t")) + " 2";
        out += line + '\n';
    }
    return out;
}

// Synthesis leaves registers with enables and resets as cells of yosys's library, which
// write_blif writes as .subckt lines without initial values. Each such file gives the
// verdicts of the same netlist whose registers yosys makes plain itself (async2sync,
// dffunmap), every register starting free in both. A design without initial values that
// synthesis keeps whole also gives the verdicts of its Verilog read directly; yosys may fix
// a register that has none, as it fixes all of free_start's.
TEST_F(CheckCommand, YosysCellsReadAsYosysMakesThemPlain) {
    struct cell_route {
        const char* name;
        const char* commands;
        const char* writing; // write_blif's options
    };
    // -icells leaves every gate and every plain register a cell too.
    const cell_route cell_routes[] = {
        {"cells", "synth -top T", ""},
        {"and", "synth -flatten -top T; abc -g AND", ""},
        {"icells", "synth -top T", "-icells "},
    };
    const std::set<std::string> kept_whole = {"credit_counter"};
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(dir / "verilog"))
        if (entry.path().extension() == ".v")
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    ASSERT_GE(sources.size(), 8U);
    for (const fs::path& source : sources) {
        const std::string name = source.stem().string();
        std::map<std::string, std::string> direct;
        if (kept_whole.count(name))
            direct =
                verdicts(run({"--json", "-c", "forward", "--method", "ic3", source.string()}).out);
        for (const auto& [route, commands, writing] : cell_routes) {
            SCOPED_TRACE(name + " " + route);
            const std::string cells = name + "." + route + ".blif";
            const std::string plain = name + "." + route + ".plain.blif";
            const std::string script = "read_verilog -sv " + source.string() +
                                       "; hierarchy -check -top " + name + "; " +
                                       with_top(commands, name) + "; write_blif " + writing +
                                       cells + "; async2sync; dffunmap; write_blif " + plain;
            command_output("cd '" + dir.string() + "' && yosys -q -p '" + script + "' 2>&1");
            ASSERT_TRUE(fs::exists(dir / plain)) << script;
            const bool has_cells = read_file(dir / cells).find(".subckt $_") != std::string::npos;
            // Synthesis fixes every register of free_start; gray_counter's plain registers
            // are .latch lines but with -icells.
            EXPECT_EQ(has_cells, name != "free_start" &&
                                     (name != "gray_counter" || std::string(route) == "icells"));
            // The cells have no initial values, so no register has one.
            for (const std::string& file : {cells, plain})
                write_file(dir / file, without_initial_values(read_file(dir / file)));
            // Exploration may not enumerate free registers; auto then answers with ic3.
            for (const char* method : {"ic3", "auto"}) {
                const command_result ours =
                    run({"--json", "-c", "forward", "--method", method, cells});
                ASSERT_NE(ours.status, 2) << method << ": " << ours.err;
                const command_result yosys =
                    run({"--json", "-c", "forward", "--method", method, plain});
                ASSERT_NE(yosys.status, 2) << method << ": " << yosys.err;
                const std::map<std::string, std::string> found = verdicts(ours.out);
                EXPECT_EQ(found, verdicts(yosys.out)) << method;
                for (const auto& [check, verdict] : found)
                    EXPECT_NE(verdict, "null") << check << " " << method;
                if (!direct.empty()) {
                    EXPECT_EQ(found, direct) << method;
                }
            }
        }
    }
}

} // namespace
