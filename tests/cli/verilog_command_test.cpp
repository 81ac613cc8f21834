// trelvane-check on Verilog designs: yosys makes them into BLIF, names stay as in Verilog,
// buses are vectors in the traces, --top picks the module, and without yosys the command
// says what to install.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "command_fixture.h"

namespace fs = std::filesystem;

namespace {

struct design_case {
    // The source file must come last, because the failure messages use the last argument to name
    // the case.
    std::vector<std::string> arguments;
    std::string out; // times made "T"
};

TEST_F(CheckCommand, VerilogDesignsKeepTheirNamesAndGetTheirVerdicts) {
    // This is the check column with its padding: two spaces, then always-false filled up to 21
    // characters, then two more spaces.
    const std::string line = "  always-false           ";
    // When a case asks for two outputs, the shorter name is padded to the longer one: differ gets
    // eight spaces to reach the 14 characters of first_value[2]. The file two_counters.v appears
    // twice, since with --top counter the checked output is value[2] of that module instead.
    const std::vector<design_case> cases = {
        {{"-o", "both_green", "verilog/traffic_light.v"},
         "both_green" + line + "VERIFIED      findings 0  states 4  T s\n"},
        {{"-o", "open", "verilog/lock.v"},
         "open" + line + "NOT VERIFIED  findings 4  states 4  T s\n"},
        {{"-o", "differ", "-o", "first_value[2]", "verilog/two_counters.v"},
         "differ        " + line + "VERIFIED      findings 0  states 8  T s\n" + "first_value[2]" +
             line + "NOT VERIFIED  findings 4  states 5  T s\n"},
        {{"--top", "counter", "-o", "value[2]", "verilog/two_counters.v"},
         "value[2]" + line + "NOT VERIFIED  findings 2  states 5  T s\n"},
        {{"-o", "odd_read", "verilog/small_memory.v"},
         "odd_read" + line + "VERIFIED      findings 0  states 16  T s\n"},
        {{"-o", "two_bits_changed", "verilog/gray_counter.v"},
         "two_bits_changed" + line + "VERIFIED      findings 0  states 16  T s\n"},
        {{"-o", "overflow", "verilog/free_start.v"},
         "overflow" + line + "NOT VERIFIED  findings 4  states 16  T s\n"},
        {{"-o", "stuck", "verilog/async_reset.v"},
         "stuck" + line + "VERIFIED      findings 0  states 2  T s\n"},
    };
    for (const design_case& c : cases) {
        std::vector<std::string> arguments = {"-c", "always-false"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const command_result result = run(arguments);
        EXPECT_EQ(without_times(result.out), c.out) << c.arguments.back();
        // What yosys prints must not reach the user's error stream, even when the design loads
        // well.
        EXPECT_EQ(result.err, "") << c.arguments.back();
    }
    EXPECT_NE(read_file(dir / "verilog/lock.v.log"), "") << "yosys's output goes to the log";
}

TEST_F(CheckCommand, TheTraceOfAVerilogDesignHasItsBusesAsVectors) {
    const command_result result = run({"--method", "bmc", "--vcd", "waves", "-o", "gray[3]", "-c",
                                       "always-false", "verilog/gray_counter.v"});
    // Status 3 means that gray[3] was seen to rise. A trace exists only then, so the file read
    // below depends on it.
    EXPECT_EQ(result.status, 3) << result.err;
    const fs::path vcd =
        dir / "waves" / "gray%5B3%5D.always-false.vcd"; // a name made safe for a file
    const std::string text = read_file(vcd);
    // yosys leaves previous[0] out: it is gray[0] shifted, which nothing reads.
    for (const char* variable : {" 4 ! count [3:0] $end", " 3 \" previous [3:1] $end",
                                 " gray [3:0] $end", " two_bits_changed $end"}) {
        // The first two entries also pin the width and the short VCD code, such as 4 and ! for
        // count, because the value change looked for below uses that code. The last two pin only
        // the name and range.
        EXPECT_NE(text.find(variable), std::string::npos) << variable << "\n" << text;
    }
    // The vector is written with a space before its range, so finding count[0] would mean that a
    // bit was also declared on its own.
    EXPECT_EQ(text.find("count[0]"), std::string::npos) << text;
    // The counter reaches 8 at the last step, where gray[3] rises.
    EXPECT_NE(text.find("#8\nb1000 !\n"), std::string::npos) << text;
    const std::string command =
        "vcd2fst '" + vcd.string() + "' '" + vcd.string() + ".fst' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first. If vcd2fst
    // is not installed the shell itself exits with a nonzero status, and the message names the
    // package to install.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "vcd2fst (package gtkwave)";
}

TEST_F(CheckCommand, VerilogThatDoesNotLoadExitsWithStatusTwo) {
    write_file(dir / "broken.v", "module x(input a, output b)\n  assign b = a\nendmodule\n");
    const command_result broken = run({"broken.v"});
    EXPECT_EQ(broken.status, 2);
    // The command's own heading must come first. Of yosys's text after it, only the line with the
    // error is looked for, so the rest may vary.
    EXPECT_EQ(broken.err.rfind("yosys could not read broken.v:\n", 0), 0u) << broken.err;
    EXPECT_NE(broken.err.find("broken.v:2: ERROR: syntax error"), std::string::npos) << broken.err;

    // The file itself loads in the test above; only the module asked for does not exist.
    const command_result no_top = run({"--top", "nowhere", "verilog/lock.v"});
    EXPECT_EQ(no_top.status, 2);
    EXPECT_NE(no_top.err.find("ERROR: Module `nowhere' not found!"), std::string::npos)
        << no_top.err;

    // With this PATH the command cannot find yosys, which must give the hint on installing it and
    // not a shell error.
    const command_result without_yosys = run({"verilog/lock.v"}, "PATH=/nonexistent");
    EXPECT_EQ(without_yosys.status, 2);
    EXPECT_EQ(without_yosys.err, "yosys is needed to read Verilog and was not found: install it "
                                 "(apt-get install yosys)\n");
    EXPECT_EQ(without_yosys.out, "");
}

} // namespace
