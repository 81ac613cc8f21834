// Every cell of yosys's gate library that the reader takes in, read from the .subckt that
// `write_blif -icells` writes, behaves as yosys's own Verilog model of the cell (simcells.v,
// through proc and async2sync): both readings are simulated side by side on random inputs
// from each initial value of the register.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "standard_blif/reader.h"

namespace {

struct cell_family {
    const char* prefix;
    const char* letters; // P or N per letter p, 0 or 1 per letter v
    const char* inputs;  // pins, blank-separated; the output is the last word
};

const cell_family families[] = {
    {"$_BUF_", "", "A Y"},
    {"$_NOT_", "", "A Y"},
    {"$_AND_", "", "A B Y"},
    {"$_OR_", "", "A B Y"},
    {"$_XOR_", "", "A B Y"},
    {"$_NAND_", "", "A B Y"},
    {"$_NOR_", "", "A B Y"},
    {"$_XNOR_", "", "A B Y"},
    {"$_ANDNOT_", "", "A B Y"},
    {"$_ORNOT_", "", "A B Y"},
    {"$_MUX_", "", "A B S Y"},
    {"$_NMUX_", "", "A B S Y"},
    {"$_AOI3_", "", "A B C Y"},
    {"$_OAI3_", "", "A B C Y"},
    {"$_AOI4_", "", "A B C D Y"},
    {"$_OAI4_", "", "A B C D Y"},
    {"$_MUX4_", "", "A B C D S T Y"},
    {"$_MUX8_", "", "A B C D E F G H S T U Y"},
    {"$_MUX16_", "", "A B C D E F G H I J K L M N O P S T U V Y"},
    {"$_FF_", "", "D Q"},
    {"$_DFF_", "p", "C D Q"},
    {"$_DFF_", "ppv", "C R D Q"},
    {"$_DFFE_", "pp", "C E D Q"},
    {"$_DFFE_", "ppvp", "C R E D Q"},
    {"$_SDFF_", "ppv", "C R D Q"},
    {"$_SDFFE_", "ppvp", "C R E D Q"},
    {"$_SDFFCE_", "ppvp", "C R E D Q"},
    {"$_DFFSR_", "ppp", "C S R D Q"},
    {"$_DFFSRE_", "pppp", "C S R E D Q"},
    {"$_ALDFF_", "pp", "C L AD D Q"},
    {"$_ALDFFE_", "ppp", "C L AD E D Q"},
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

// Every name of the family: each letter p replaced by P and N, each v by 0 and 1.
std::vector<std::string> variants(const cell_family& family) {
    std::vector<std::string> names = {family.prefix};
    for (const char* letter = family.letters; *letter != '\0'; ++letter) {
        std::vector<std::string> longer;
        for (const std::string& name : names)
            for (const char* choice : {*letter == 'v' ? "0" : "P", *letter == 'v' ? "1" : "N"})
                longer.push_back(name + choice);
        names = std::move(longer);
    }
    if (*family.letters != '\0')
        for (std::string& name : names)
            name += '_';
    return names;
}

// One RTLIL module per cell, named m<k>, its pins wired to ports of the same names.
std::string rtlil_of(const std::vector<std::pair<std::string, std::vector<std::string>>>& cells) {
    std::ostringstream out;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto& [cell, pins] = cells[k];
        out << "module \\m" << k << '\n';
        for (std::size_t p = 0; p < pins.size(); ++p)
            out << "  wire " << (p + 1 == pins.size() ? "output " : "input ") << p + 1 << " \\"
                << pins[p] << '\n';
        out << "  cell " << cell << " \\u\n";
        for (const std::string& pin : pins)
            out << "    connect \\" << pin << " \\" << pin << '\n';
        out << "  end\nend\n";
    }
    return out.str();
}

// The text of each model of a file that holds one model per cell, by model name.
std::map<std::string, std::string> models_of(const std::string& path) {
    std::ifstream in(path);
    std::map<std::string, std::string> models;
    std::string line;
    std::string name;
    while (std::getline(in, line)) {
        if (line.rfind(".model ", 0) == 0)
            name = line.substr(7);
        if (!name.empty())
            models[name] += line + '\n';
    }
    return models;
}

bool cover_value(const netlist_cover& cover, const std::map<std::string, bool>& values) {
    bool on_set = true;
    for (const cover_row& row : cover.rows) {
        on_set = row.back() == 1;
        bool matches = true;
        auto value = row.begin();
        for (std::size_t i = 0; i + 1 < cover.names.size(); ++i, ++value)
            matches = matches && (*value == 2 || *value == int(values.at(cover.names[i])));
        if (matches)
            return on_set;
    }
    return !on_set && !cover.rows.empty();
}

// Every signal's value, from the inputs and the registers.
std::map<std::string, bool> evaluate(const netlist& model, std::map<std::string, bool> values) {
    for (bool progress = true; progress;) {
        progress = false;
        for (const netlist_cover& cover : model.covers) {
            if (values.count(cover.names.back()))
                continue;
            bool ready = true;
            for (std::size_t i = 0; i + 1 < cover.names.size(); ++i)
                ready = ready && values.count(cover.names[i]);
            if (ready) {
                values[cover.names.back()] = cover_value(cover, values);
                progress = true;
            }
        }
    }
    return values;
}

// The cell's output at each step of a random run, its register (if any) starting at `start`.
std::string run(const netlist& model, bool start, unsigned seed, int steps) {
    std::mt19937 random(seed);
    std::vector<bool> registers(model.registers.size(), start);
    std::string outputs;
    for (int step = 0; step < steps; ++step) {
        std::map<std::string, bool> values;
        for (const std::string& input : model.inputs)
            values[input] = random() & 1;
        for (std::size_t r = 0; r < registers.size(); ++r)
            values[model.registers[r].name] = registers[r];
        values = evaluate(model, values);
        for (const std::string& output : model.outputs)
            outputs += values.count(output) ? "01"[values.at(output)] : '?';
        for (std::size_t r = 0; r < registers.size(); ++r)
            registers[r] = values.at(model.registers[r].next);
    }
    return outputs;
}

TEST(CellMeaning, EveryCellBehavesAsYosysModelsIt) {
    std::vector<std::pair<std::string, std::vector<std::string>>> cells;
    for (const cell_family& family : families)
        for (const std::string& name : variants(family))
            cells.push_back({name, words(family.inputs)});
    ASSERT_EQ(cells.size(), 126U);
    { std::ofstream("cells.il") << rtlil_of(cells); }
    const std::string script =
        "read_rtlil cells.il; write_blif -icells cells.blif; techmap -autoproc -map "
        "+/simcells.v; async2sync; dffunmap; techmap; opt_clean; write_blif models.blif";
    std::remove("cells.blif");
    std::remove("models.blif");
    ASSERT_EQ(std::system(("yosys -q -p '" + script + "' >yosys.log 2>&1").c_str()), 0);
    const std::map<std::string, std::string> by_cell = models_of("cells.blif");
    const std::map<std::string, std::string> by_model = models_of("models.blif");
    ASSERT_EQ(by_cell.size(), cells.size());

    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::string& cell = cells[k].first;
        SCOPED_TRACE(cell);
        const std::string module = "m" + std::to_string(k);
        ASSERT_NE(by_cell.at(module).find(".subckt " + cell + " "), std::string::npos);
        const standard_blif_read ours = read_standard_blif(by_cell.at(module), "cell.blif");
        const standard_blif_read reference = read_standard_blif(by_model.at(module), "model.blif");
        ASSERT_TRUE(ours.read) << ours.message;
        ASSERT_TRUE(reference.read) << reference.message;
        ASSERT_EQ(ours.model.inputs, reference.model.inputs);
        ASSERT_EQ(ours.model.registers.size(), reference.model.registers.size());
        const int steps = cell.rfind("$_MUX16_", 0) == 0 ? 400 : 64;
        for (bool start : {false, true})
            for (unsigned seed = 1; seed <= 3; ++seed)
                EXPECT_EQ(run(ours.model, start, seed, steps),
                          run(reference.model, start, seed, steps))
                    << "start " << start << ", seed " << seed;
    }
}

} // namespace
