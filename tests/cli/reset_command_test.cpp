// trelvane-check started from reset: the states after the reset steps are where every
// method starts, traces show the reset steps first, and requests that cannot be met are
// refused with a message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "command_fixture.h"

namespace {

// Runs the command with --reset and its companion options and compares the verdicts of all four
// methods. explore has to stay first in this list, because one test stores its verdicts and holds
// the later methods to them. bmc is judged differently throughout: where no trace exists it can
// only answer null. The remaining tests read the reports, waveforms and witness of a run from
// reset, and the messages of refused requests.
const std::vector<std::string> methods = {"explore", "ic3", "bmc", "auto"};

// What a method says of a check that holds: bmc finds no trace, which is no proof.
std::string holds(const std::string& method) {
    // Meant for an always check, which holds because no trace exists. An exists check that holds
    // has a trace, so bmc answers "true" there as well.
    return method == "bmc" ? "null" : "true";
}

// A counter that counts the reset steps, up to 3, from 0. Active low.
const char* const reset_counter_design = R"(module reset_counter (
    input clk,
    input rst_n,
    output two_or_more,
    output three
);
    reg [1:0] count;
    initial count = 0;
    always @(posedge clk)
        if (!rst_n && count != 2'd3) count <= count + 2'd1;
    assign two_or_more = count >= 2'd2;
    assign three = count == 2'd3;
endmodule
)";

TEST_F(CheckCommand, CreditOverflowFailsFromAFreeStartAndHoldsFromReset) {
    for (const std::string& method : methods) {
        // The model is left out, since each variant appends its own ending: the model alone, or
        // the reset options followed by the model.
        const std::vector<std::string> common = {"--json",   "--method", method,   "-o",
                                                 "overflow", "-c",       "forward"};
        std::vector<std::string> free_start = common;
        free_start.push_back("verilog/credit.v");
        std::vector<std::string> from_reset = common;
        from_reset.insert(from_reset.end(), {"--reset", "rst", "verilog/credit.v"});

        const std::map<std::string, std::string> free = verdicts(run(free_start).out);
        // From a free start a trace to overflow exists, so even bmc gives a definite answer here.
        // at() throws when a result is missing, which fails the test instead of comparing an empty
        // text.
        EXPECT_EQ(free.at("overflow always-false"), "false") << method;
        EXPECT_EQ(free.at("overflow exists-true"), "true") << method;

        const command_result reset = run(from_reset);
        const std::map<std::string, std::string> after = verdicts(reset.out);
        EXPECT_EQ(after.at("overflow always-false"), holds(method)) << method;
        // After reset overflow cannot become 1. Exploration and the proving methods say "false",
        // while bmc has merely found no trace.
        EXPECT_EQ(after.at("overflow exists-true"), method == "bmc" ? "null" : "false") << method;
        // A trace with overflow at 0 settles this check and the next one, so bmc needs no
        // exception for them.
        EXPECT_EQ(after.at("overflow always-true"), "false") << method;
        EXPECT_EQ(after.at("overflow exists-false"), "true") << method;
        // Neither option was given, so this also checks the defaults: one reset step, and an input
        // that may become active again later.
        EXPECT_NE(reset.out.find(R"("reset": "rst", "reset_cycles": 1, )"
                                 R"("hold_reset_inactive": false, "verified")"),
                  std::string::npos)
            << reset.out;
    }
}

TEST_F(CheckCommand, EveryMethodGivesExplorationsVerdictsFromReset) {
    write_file(dir / "reset_counter.v", reset_counter_design);
    struct reset_case {
        std::string model;
        std::vector<std::string> options;
        std::map<std::string, std::string> wanted; // from exploration
    };
    // The counter starts at 0 and adds 1 at each active reset step. After one step it is 1; with
    // rst_n left free it can be pulled low again and reach 2, but with the reset held inactive it
    // stays at 1, so both outputs remain 0. Two steps and a hold keep it at 2, where two_or_more
    // is 1 and three is 0. After three steps it is 3 and stops counting, so three stays 1 even
    // without the hold.
    const std::vector<reset_case> cases = {
        {"verilog/credit.v", {"--reset", "rst"}, {}},
        {"reset_counter.v", {"--reset", "!rst_n"}, {{"two_or_more always-false", "false"}}},
        {"reset_counter.v",
         {"--reset", "!rst_n", "--hold-reset-inactive"},
         {{"two_or_more always-false", "true"}, {"three always-false", "true"}}},
        {"reset_counter.v",
         {"--reset", "!rst_n", "--reset-cycles", "2", "--hold-reset-inactive"},
         {{"two_or_more always-true", "true"}, {"three always-false", "true"}}},
        {"reset_counter.v",
         {"--reset", "!rst_n", "--reset-cycles", "3"},
         {{"three always-true", "true"}}},
    };
    for (const reset_case& c : cases) {
        const std::string& model = c.model;
        std::map<std::string, std::string> explored;
        for (const std::string& method : methods) {
            std::vector<std::string> arguments = {"--json", "--method", method, "-c", "forward"};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            arguments.push_back(model);
            const command_result result = run(arguments);
            EXPECT_EQ(result.err, "") << method;
            const std::map<std::string, std::string> found = verdicts(result.out);
            // The wanted verdicts are checked against exploration alone. The other methods are
            // compared with what exploration found, which covers every output and check, not just
            // those listed.
            if (method == "explore") {
                explored = found;
                for (const auto& [check, verdict] : c.wanted) {
                    EXPECT_EQ(found.at(check), verdict) << check;
                }
                continue;
            }
            // Equal sizes rule out extra results, which the lookups below would not notice.
            ASSERT_EQ(found.size(), explored.size()) << method << "\n" << result.out;
            for (const auto& [check, verdict] : explored) {
                // bmc proves no unreachability: it finds no trace, which is no proof.
                const bool always = check.find("always") != std::string::npos;
                // True when the answer rests on there being no trace: an always check that is
                // "true" or an exists check that is "false". For example, always-false with "true"
                // makes both sides true, so bmc must say null; always-true with "false" has a
                // trace and keeps its verdict.
                const bool unproved = method == "bmc" && (verdict == "true") == always;
                // The message prints the last option to identify the case, so each case needs at
                // least one: back() on an empty vector is undefined.
                EXPECT_EQ(found.at(check), unproved ? "null" : verdict)
                    << method << " " << check << " " << c.options.back();
            }
        }
    }
}

TEST_F(CheckCommand, ResetStepsComeFirstInReportsWaveformsAndWitnesses) {
    // send is 0 at the first step after reset, so a trace of one step refutes always-true and
    // keeps the files short.
    const command_result result =
        run({"--method", "bmc", "-o", "send", "-c", "always-true", "--reset", "rst", "--vcd",
             "waves", "--report-dir", "reports", "verilog/credit.v"});
    // The step count covers the run only; the reset step is reported separately, in the TRACE line
    // of the report.
    EXPECT_NE(result.out.find("NOT VERIFIED  bmc  trace 1 steps"), std::string::npos) << result.out;
    const std::string report = read_file(dir / "reports/send.always-true.rst");
    EXPECT_NE(report.find("yes, by a trace of 1 steps"), std::string::npos) << report;
    EXPECT_NE(report.find("TRACE: 1 steps from the state after 1 reset step,"), std::string::npos)
        << report;
    // The reset step: rst at 1, the credits filled after it.
    EXPECT_NE(report.find("RESET STEP 1\n"), std::string::npos) << report;
    EXPECT_NE(report.find("rst=1"), std::string::npos) << report;
    // STEP 0 is the state that the reset step leaves behind: only bit 2 is set, so the credits
    // stand at 4.
    EXPECT_NE(report.find("STEP 0\n  registers: credits[0]=0 credits[1]=0 credits[2]=1\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("$reset"), std::string::npos) << "the counter is no register";

    const std::string waves = read_file(dir / "waves/send.always-true.vcd");
    // The waveform shows the reset steps through a signal of its own, while the internal
    // $reset_phase name must not appear.
    EXPECT_NE(waves.find(" reset_steps $end\n"), std::string::npos) << waves;
    EXPECT_EQ(waves.find("$reset_phase"), std::string::npos) << waves;
    // Time 0 is the reset step and time 1 the single step of the run, so 2 is the time just past
    // the end.
    EXPECT_NE(waves.find("#2\n"), std::string::npos) << "two steps: reset, then the run";
    // The conversion is tried only where the tool is installed; elsewhere this part is skipped.
    if (std::system("command -v vcd2fst > /dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("vcd2fst " + (dir / "waves/send.always-true.vcd").string() + " " +
                               (dir / "send.fst").string() + " > /dev/null 2>&1")
                                  .c_str()),
                  0);
    }

    // The witness replays from the design's start: the reset step is its first step.
    run({"--method", "bmc", "-o", "credits[2]", "-c", "always-false", "--reset", "rst", "--witness",
         "credit.wit", "verilog/credit.v"});
    const std::string witness = read_file(dir / "credit.wit");
    // The witness opens with a line holding 1, then a line that begins with b.
    EXPECT_EQ(witness.substr(0, 3), "1\nb") << witness;
    std::vector<std::string> lines;
    std::istringstream in(witness);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // Has to stop the test when it fails, because fixed lines are indexed next. After the first
    // two come the latches, then one line of inputs for the reset step and one for the run.
    ASSERT_GE(lines.size(), 5u) << witness;
    // One character per latch, for the three bits of credits. A fourth would mean that the counter
    // added for the reset steps had leaked into the witness.
    EXPECT_EQ(lines[2].size(), 3u) << "three latches, no counter: " << witness;
    EXPECT_EQ(lines[3][1], '1') << "rst, the second input, is active at the first step";
}

TEST_F(CheckCommand, ResetRequestsThatCannotBeMetAreRefused) {
    struct refusal {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The "!" marks an active-low reset and is not part of the name, so "!credits[1]" is reported
    // as credits[1], and "!" alone leaves no name at all. An unknown name and a signal that is not
    // an input get different messages. Both companion options are refused without --reset. The
    // last request fails because of the model's format.
    const std::vector<refusal> refusals = {
        {{"--reset", "nothere", "verilog/credit.v"}, "reset nothere: no input of that name"},
        {{"--reset", "overflow", "verilog/credit.v"}, "reset overflow is not an input"},
        {{"--reset", "!credits[1]", "verilog/credit.v"}, "reset credits[1] is not an input"},
        {{"--reset", "rst", "--reset-cycles", "0", "verilog/credit.v"},
         "--reset-cycles needs a number of steps from 1"},
        {{"--reset-cycles", "2", "verilog/credit.v"}, "--reset-cycles needs --reset"},
        {{"--hold-reset-inactive", "verilog/credit.v"}, "--hold-reset-inactive needs --reset"},
        {{"--reset", "!", "verilog/credit.v"}, "--reset needs an input name"},
        {{"--reset", "1", "counter4.blif"}, "this one is read as the BLIF subset"},
    };
    for (const refusal& r : refusals) {
        const command_result result = run(r.arguments);
        EXPECT_EQ(result.status, 2) << r.message;
        // Only part of the error output is compared, since the command adds text of its own around
        // the message.
        EXPECT_NE(result.err.find(r.message), std::string::npos) << result.err;
        // A refused request must not print any result.
        EXPECT_EQ(result.out, "") << r.message;
    }
}

} // namespace
