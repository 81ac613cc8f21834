// yosys makes a Verilog design into standard BLIF with the design's names, its clock on
// the latches and its asynchronous reset made synchronous; and says why when it cannot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "verilog/yosys.h"

namespace {

// A two-bit register starting at 1 with an asynchronous reset, plus a module that d never uses, so
// one source covers initial values, reset conversion and the choice of top.
const char* const design = "module d(input clk, input rst, input a, output reg [1:0] state);\n"
                           "  initial state = 2'd1;\n"
                           "  always @(posedge clk or posedge rst)\n"
                           "    if (rst) state <= 0; else state <= {state[0], a};\n"
                           "endmodule\n"
                           "module unused(input x, output y); assign y = x; endmodule\n";

// Only the final ending counts: "v" has no dot, "a.v.blif" ends as BLIF, and "a.sva" merely begins
// like .sv.
TEST(Yosys, TellsVerilogFilesByTheirName) {
    for (const char* name : {"a.v", "dir/b.sv", "x.blif.v"})
        EXPECT_TRUE(is_verilog_file(name)) << name;
    for (const char* name : {"a.blif", "a.vhd", "v", "a.v.blif", "a.sva"})
        EXPECT_FALSE(is_verilog_file(name)) << name;
}

TEST(Yosys, WritesTheDesignWithItsNames) {
    std::ofstream("design.v") << design;
    const yosys_blif result = verilog_to_blif("design.v", "d");
    ASSERT_TRUE(result.written) << result.message;
    EXPECT_NE(result.blif.find(".model d\n"), std::string::npos) << result.blif;
    EXPECT_EQ(result.blif.find(".model unused"), std::string::npos) << result.blif;
    EXPECT_NE(result.blif.find(".outputs state[0] state[1]\n"), std::string::npos);
    // A latch line ends with its edge, clock and initial value. The initial 2'd1 is binary 01, so
    // state[0] starts at 1 and gives this match, while state[1] starts at 0.
    EXPECT_NE(result.blif.find(" re clk 1\n"), std::string::npos) << result.blif;
    // A cell that write_blif cannot express as a gate or latch would appear as .subckt, so finding
    // none shows the design was fully lowered.
    EXPECT_EQ(result.blif.find(".subckt"), std::string::npos) << result.blif;
    EXPECT_NE(result.log.find("Executing BLIF backend"), std::string::npos);
}

TEST(Yosys, SaysWhyItCannot) {
    std::ofstream("design.v") << design;
    // The name goes into the script unquoted, where a blank would split it in two, so it is
    // refused before yosys is started.
    EXPECT_EQ(verilog_to_blif("design.v", "two words").message,
              "no module is named 'two words': a module name holds no blank or quote");
    // This name passes the word check, so yosys itself runs and fails, and the message carries the
    // ERROR lines picked from its log.
    const yosys_blif missing_top = verilog_to_blif("design.v", "nowhere");
    EXPECT_FALSE(missing_top.written);
    EXPECT_NE(missing_top.message.find("ERROR: Module `nowhere' not found!"), std::string::npos)
        << missing_top.message;

    // Copied into a string because setenv may invalidate the pointer getenv returned. The path is
    // put back before the checks, so later tests can find yosys again.
    const std::string path = std::getenv("PATH");
    setenv("PATH", "/nonexistent", 1);
    const yosys_blif without = verilog_to_blif("design.v", "");
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(without.written);
    EXPECT_EQ(
        without.message,
        "yosys is needed to read Verilog and was not found: install it (apt-get install yosys)");
}

} // namespace
