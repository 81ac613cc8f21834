// Models read from BLIF whose names stand in several roles (a shift register, registered
// outputs, latched inputs, one input feeding two latches): the verdicts of the checks agree
// with a brute-force simulation of the same circuit.
#include <gtest/gtest.h>

#include <fstream>

#include "blif/load.h"
#include "explicit_analysis.h"

namespace {

struct blif_case {
    const char* name;
    const char* text;
    netlist circuit; // the same circuit; outputs in increasing name order
    std::vector<std::string> output_names;
};

// Signal numbers of the netlists: registers in .latch order, then inputs in name order.
std::vector<blif_case> blif_cases() {
    return {
        {"shift",
         ".model shift\n.inputs a\n.outputs s2 x\n"
         ".latch a s0 0\n.latch s0 s1 0\n.latch s1 s2 1\n"
         ".names s0 s2 x\n11 1\n.end\n",
         netlist{3,
                 1,
                 {0, 0, 1},
                 {},
                 {{gate_kind::and_gate, 3, 3},
                  {gate_kind::and_gate, 0, 0},
                  {gate_kind::and_gate, 1, 1}},
                 {{gate_kind::and_gate, 2, 2}, {gate_kind::and_gate, 0, 2}}},
         {"s2", "x"}},
        {"toggle",
         ".model toggle\n.inputs en rst\n.outputs q done\n"
         ".latch nq q 0\n.latch q p 0\n"
         ".names q en rst nq\n100 1\n010 1\n.names p q done\n11 1\n.end\n",
         netlist{2,
                 2,
                 {0, 0},
                 {{gate_kind::xor_gate, 0, 2}},
                 {{gate_kind::and_not_gate, 4, 3}, {gate_kind::and_gate, 0, 0}},
                 {{gate_kind::and_gate, 1, 0}, {gate_kind::and_gate, 0, 0}}},
         {"done", "q"}},
        {"twice",
         ".model twice\n.inputs a\n.outputs o\n"
         ".latch a r1 0\n.latch a r2 1\n.names r1 r2 o\n10 1\n01 1\n.end\n",
         netlist{2,
                 1,
                 {0, 1},
                 {},
                 {{gate_kind::and_gate, 2, 2}, {gate_kind::and_gate, 2, 2}},
                 {{gate_kind::xor_gate, 0, 1}}},
         {"o"}},
    };
}

TEST(BlifModels, ChecksAgreeWithExplicitSimulation) {
    for (const blif_case& model : blif_cases()) {
        SCOPED_TRACE(model.name);
        const std::string path = std::string(model.name) + ".blif";
        std::ofstream(path) << model.text;
        blif_load_result loaded = load_blif_model(path);
        ASSERT_TRUE(loaded.loaded) << loaded.message;
        EXPECT_EQ(loaded.output_names, model.output_names);
        expect_checks_agree_with_simulation(model.circuit, loaded.automaton.get());
    }
}

} // namespace
