// The Verilog examples through each way yosys writes BLIF (hierarchical after synth, flat
// and-inverter after abc -g AND, -impltf, -gates, -conn) and read directly as Verilog: every
// file loads, every method gives the same verdicts, and they are ABC's pdr verdicts wherever
// the initial values are defined. Where they are not, yosys's synthesis may pick a register's
// start to simplify it (an undefined value may be any value), so only the direct reading,
// which keeps every register free, is held to the free-start verdicts.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>

#include "command_fixture.h"

namespace {

namespace fs = std::filesystem;

struct design {
    const char* name;
    bool initial_values_defined;
};

const design designs[] = {
    {"traffic_light", true}, {"free_start", false}, {"two_counters", true}, {"small_memory", true},
    {"gray_counter", true},  {"lock", true},        {"async_reset", true},
};

// yosys's commands after synthesis, by route; the flat and-inverter route comes first.
const std::pair<const char*, const char*> routes[] = {
    {"and", "synth -flatten -top T; async2sync; dffunmap; abc -g AND; opt_clean; write_blif"},
    {"synth", "synth -top T; async2sync; dffunmap; opt_clean; write_blif"},
    {"impltf", "synth -flatten -top T; async2sync; dffunmap; opt_clean; write_blif -impltf"},
    {"gates", "synth -top T; async2sync; dffunmap; opt_clean; write_blif -gates"},
    {"conn", "synth -top T; async2sync; dffunmap; opt_clean; write_blif -conn"},
};

std::string command_output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, count);
    pclose(pipe);
    return out;
}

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

        std::map<std::string, std::string> first; // the verdicts of explore on the .v file
        for (const std::string& file : files) {
            for (const char* method : {"explore", "ic3", "auto"}) {
                if (!d.initial_values_defined && std::string(method) != "explore")
                    continue;
                const command_result result =
                    run({"--json", "-c", "always-false", "--method", method, file});
                ASSERT_NE(result.status, 2) << file << " " << method << ": " << result.err;
                const std::map<std::string, std::string> found = verdicts(result.out);
                if (first.empty())
                    first = found;
                if (d.initial_values_defined) {
                    EXPECT_EQ(found, first) << file << " " << method;
                }
            }
        }
        ASSERT_FALSE(first.empty());
        if (!d.initial_values_defined) {
            // Every property of the free-start design fails from some start.
            for (const auto& [check, verified] : first)
                EXPECT_EQ(verified, "false") << check;
            continue;
        }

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

} // namespace
