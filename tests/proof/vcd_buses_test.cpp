// The VCD of a trace whose registers, inputs and outputs have several bits: one vector
// variable per bus, read back by the waveform tool.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "netlist/build.h"
#include "proof/circuit.h"
#include "proof/simulation.h"
#include "proof/vcd.h"

namespace {

// Registers, inputs and outputs of several bits are vector variables, each kind on its own;
// a bit without value is x within its bus.
TEST(Waveform, BitsOfOneNameAreOneVectorReadByTheWaveformTool) {
    netlist model;
    model.inputs = {"d[1]", "d[0]", "load"};
    // q[3:0] shifts d[0] in; q[3] is also an output, so it stays with the register.
    model.outputs = {"q[3]", "o[0]", "o[1]", "lone[0]"};
    model.registers = {{"d[0]", "q[0]"}, {"q[0]", "q[1]"}, {"q[1]", "q[2]"}, {"q[2]", "q[3]"}};
    // o[0] has no equation; o[1] = d[1] and load; lone[0] = q[0].
    model.covers = {{{"d[1]", "load", "o[1]"}, {{1, 1, 1}}}, {{"q[0]", "lone[0]"}, {{1, 1}}}};
    built_automaton built = build_automaton(model);
    ASSERT_TRUE(built.automaton) << built.refusal;
    const sequential_circuit circuit(*built.automaton);
    std::vector<std::string> free_names;
    for (const circuit_free_signal& free : circuit.free_signals()) {
        free_names.push_back(free.name);
    }
    ASSERT_EQ(free_names, (std::vector<std::string>{"d[0]", "d[1]", "load"}));
    std::ostringstream text;
    // d = 1, 3, 0 with load set at the second step: 1 shifts in twice.
    write_vcd(text, circuit,
              run_of(circuit, {{true, false, false}, {true, true, true}, {false, false, false}}),
              "buses");
    EXPECT_EQ(text.str(), "$version trelvane-check $end\n"
                          "$timescale 1ns $end\n"
                          "$scope module buses $end\n"
                          "$var wire 4 ! q [3:0] $end\n"
                          "$var wire 2 \" d [1:0] $end\n"
                          "$var wire 1 # load $end\n"
                          "$var wire 1 $ lone[0] $end\n"
                          "$var wire 2 % o [1:0] $end\n"
                          "$upscope $end\n"
                          "$enddefinitions $end\n"
                          "#0\n"
                          "$dumpvars\n"
                          "b0000 !\n"
                          "b01 \"\n"
                          "0#\n"
                          "0$\n"
                          "b0x %\n"
                          "$end\n"
                          "#1\n"
                          "b0001 !\n"
                          "b11 \"\n"
                          "1#\n"
                          "1$\n"
                          "b1x %\n"
                          "#2\n"
                          "b0011 !\n"
                          "b00 \"\n"
                          "0#\n"
                          "b0x %\n"
                          "#3\n");
    std::ofstream("buses.vcd") << text.str();
    const int status =
        std::system("vcd2fst buses.vcd buses.fst >vcd2fst.log 2>&1 && fst2vcd buses.fst "
                    ">buses.fst.vcd 2>>vcd2fst.log");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "vcd2fst (package gtkwave)";
    // The tool keeps q as one 4-bit variable, with its value at the last step.
    std::ifstream back("buses.fst.vcd");
    const std::string read_back((std::istreambuf_iterator<char>(back)),
                                std::istreambuf_iterator<char>());
    EXPECT_NE(read_back.find(" 4 ! q [3:0] $end"), std::string::npos) << read_back;
    EXPECT_NE(read_back.find("b0011 !"), std::string::npos) << read_back;
}

} // namespace
