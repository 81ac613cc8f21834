// trelvane-check on Verilog designs with formal statements: assertions and covers are the
// properties, with their names, kinds and places; assumptions restrict the runs; what
// cannot be read is refused by naming the statement; assumptions that leave no run are an
// error, never a proof.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "command_fixture.h"

namespace fs = std::filesystem;

namespace {

// A design with the verdicts and the exit status that each method of the loop below must give for
// it.
struct formal_case {
    const char* design;
    std::map<std::string, std::string> verdicts; // "property check" -> verified
    int status;
};

TEST_F(CheckCommand, AssertionsAndCoversGetTheirVerdictsByEveryProofMethod) {
    // A single property that is not verified decides the status: modulo reaches c_four but never
    // c_seven, so it ends with 3, while the other two designs end with 0.
    const std::vector<formal_case> cases = {
        {"formal/decade.sv", {{"a_max always-true", "true"}, {"c_nine exists-true", "true"}}, 0},
        {"formal/ring.sv", {{"a_one_hot always-true", "true"}}, 0},
        {"formal/modulo.sv", {{"c_four exists-true", "true"}, {"c_seven exists-true", "false"}}, 3},
    };
    for (const formal_case& c : cases) {
        for (const char* method : {"ic3", "auto"}) {
            SCOPED_TRACE(std::string(c.design) + " " + method);
            const command_result result = run({"--json", "--method", method, c.design});
            // Comparing whole maps also catches a property that is missing from the output or was
            // not expected there.
            EXPECT_EQ(verdicts(result.out), c.verdicts) << result.out;
            EXPECT_EQ(result.status, c.status) << result.err;
        }
    }
    // bmc: covers are reached, an unreachable one and assertions stay bounded.
    const command_result bmc =
        run({"--json", "--method", "bmc", "--depth", "12", "formal/modulo.sv"});
    // A run within 12 steps is enough to verify c_four. Finding none for c_seven says nothing
    // about longer runs, so its verdict is null here, where ic3 and auto answer false.
    EXPECT_EQ(verdicts(bmc.out),
              (std::map<std::string, std::string>{{"c_four exists-true", "true"},
                                                  {"c_seven exists-true", "null"}}));
}

TEST_F(CheckCommand, FormalStatementsReplaceTheOutputsWithANoteOnce) {
    const command_result result = run({"--json", "--method", "ic3", "formal/decade.sv"});
    // Equality with the whole error text is what proves that the note comes once; a search would
    // accept a second copy.
    EXPECT_EQ(result.err, "trelvane-check: formal/decade.sv has formal statements: its "
                          "assertions and covers are checked, not its outputs\n");
    EXPECT_NE(result.out.find(R"({"output": "a_max", "check": "always-true", "kind": "assertion", )"
                              R"("source": "decade.sv:11", "method": "ic3")"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(R"("kind": "cover", "source": "decade.sv:12")"), std::string::npos);

    // -c applies to assertions as it does to outputs.
    const command_result asked = run({"--method", "ic3", "-c", "always-false", "formal/decade.sv"});
    // The requested check replaces the default of both kinds, so even the cover is asked as
    // always-false. Names are padded to the longest one: a_max takes three spaces and c_nine two,
    // which puts both checks in the same column.
    EXPECT_NE(asked.out.find("a_max   always-false"), std::string::npos) << asked.out;
    EXPECT_NE(asked.out.find("c_nine  always-false"), std::string::npos) << asked.out;
}

TEST_F(CheckCommand, UnlabelledStatementsAreNamedByTheirPlace) {
    write_file(dir / "places.v", "module places(input clk, input a, output reg q);\n"
                                 "  always @(posedge clk) q <= a;\n"
                                 "`ifdef FORMAL\n"
                                 "  always @(*) cover (q); always @(*) cover (!q);\n"
                                 "  always @(*) assert (q || !q);\n"
                                 "`endif\n"
                                 "endmodule\n");
    const command_result result = run({"--json", "--method", "ic3", "places.v"});
    // Two statements on one line would share a name, so the second gets the suffix _2. Without it
    // the two covers would fall on one key of the map.
    EXPECT_EQ(verdicts(result.out),
              (std::map<std::string, std::string>{{"places.v:4 exists-true", "true"},
                                                  {"places.v:4_2 exists-true", "true"},
                                                  {"places.v:5 always-true", "true"}}))
        << result.out;
}

TEST_F(CheckCommand, ContradictingAssumptionsAreAnErrorAndNoProof) {
    const command_result result = run({"--method", "ic3", "formal/contradiction.sv"});
    // With no run left, every assertion would hold vacuously. Status 2 sets this error apart from
    // the 3 of a property that is not verified, and the empty output shows that no verdict was
    // printed.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "trelvane-check: formal/contradiction.sv: no initial state keeps the "
                          "assumptions: every run breaks one from step 0\n");
}

TEST_F(CheckCommand, StatementsThatCannotBeReadAreRefusedByTheirPlace) {
    // The body is pasted into a module of its own; the message is the start of the expected error
    // text, not necessarily all of it.
    struct refusal {
        const char* body;
        const char* message;
    };
    const std::vector<refusal> cases = {
        {"  always @(posedge clk) assert property (s_eventually q);\n",
         "refused.sv:4: a liveness property is not checked"},
        {"  always @($global_clock) assert (q == a);\n",
         "refused.sv:4: a statement clocked by $global_clock is not read"},
        {"  reg r = 0;\n  always @(posedge a) r <= !r;\n"
         "  always @(posedge clk) assert (q || !r);\n",
         "refused.sv:6: a statement clocked by re clk while the design is also clocked by re a: "
         "the design is read with one clock (multiclock off)\n"},
    };
    for (const refusal& c : cases) {
        write_file(dir / "refused.sv",
                   std::string("module refused(input clk, input a, output reg q);\n"
                               "  always @(posedge clk) q <= a;\n"
                               "`ifdef FORMAL\n") +
                       c.body + "`endif\nendmodule\n");
        const command_result result = run({"--method", "ic3", "refused.sv"});
        EXPECT_EQ(result.status, 2);
        // Searching backwards from position 0 can match at the very start alone, so this tests
        // that the error text begins with the message.
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
    }
}

// Beside another assertion, a statement that is not read is left out with a warning that
// names it, together with the registers yosys made for it: the second clock goes with it.
TEST_F(CheckCommand, StatementsNotReadAreSkippedBesideOtherProperties) {
    struct skip_case {
        const char* body;
        const char* warning;
    };
    // The statements resemble those refused above, but the module built below adds a_kept beside
    // them, which turns the refusal into a warning.
    const std::vector<skip_case> cases = {
        {"  always @(posedge clk) l_live: assert property (s_eventually q);\n",
         "refused.sv:4: l_live: a liveness property is not checked: only safety assertions, "
         "assumptions and covers are read; skipped: the design has other properties\n"},
        {"  always @($global_clock) assert (q == a);\n",
         "refused.sv:4: a statement clocked by $global_clock is not read; skipped: the design "
         "has other properties\n"},
        {"  always @(posedge a) a_other: assert (q == $past(q));\n",
         "refused.sv:4: a statement clocked by re a while the design is clocked by re clk: the "
         "design is read with one clock; skipped: the design has other properties\n"},
    };
    for (const skip_case& c : cases) {
        write_file(dir / "refused.sv",
                   std::string("module refused(input clk, input a, output reg q);\n"
                               "  always @(posedge clk) q <= a;\n"
                               "`ifdef FORMAL\n") +
                       c.body +
                       "  always @(posedge clk) a_kept: assert (q || !q);\n"
                       "`endif\nendmodule\n");
        const command_result result = run({"--method", "ic3", "refused.sv"});
        EXPECT_EQ(result.status, 0) << c.body << result.err;
        EXPECT_EQ(result.err.rfind(c.warning, 0), 0u) << result.err;
        EXPECT_NE(result.out.find("a_kept "), std::string::npos) << result.out;
        // The place of the skipped statement may appear in the warning but not among the results,
        // where it could pass for a checked property.
        EXPECT_EQ(result.out.find("refused.sv:4"), std::string::npos) << result.out;
    }
}

TEST_F(CheckCommand, ReachedCoversAndFailedAssertionsGiveWaveformsThatLoad) {
    // The counter starts at 0 and rises by at most one per clock, so the shortest run that breaks
    // n < 6 shows the values 0 to 6. These are seven states, the "trace 7 steps" expected below.
    write_file(dir / "overflow.sv", "module overflow(input clk, input up, output reg [2:0] n);\n"
                                    "  initial n = 0;\n"
                                    "  always @(posedge clk) if (up) n <= n + 1;\n"
                                    "`ifdef FORMAL\n"
                                    "  always @(*) a_small: assert (n < 6);\n"
                                    "`endif\n"
                                    "endmodule\n");
    const command_result failed = run({"--method", "bmc", "--vcd", "waves", "overflow.sv"});
    EXPECT_EQ(failed.status, 3) << failed.out << failed.err;
    EXPECT_NE(failed.out.find("a_small  always-true            NOT VERIFIED  bmc  assertion "
                              "overflow.sv:5  trace 7 steps"),
              std::string::npos)
        << failed.out;
    // This run matters for the waveform it writes. Both runs use the folder waves and the files
    // are examined after the second, so it must leave a_small's file in place.
    const command_result reached = run({"--method", "bmc", "--vcd", "waves", "formal/modulo.sv"});
    for (const char* vcd : {"waves/a_small.always-true.vcd", "waves/c_four.exists-true.vcd"}) {
        // A fatal check, since converting a file that does not exist would add nothing but a
        // second failure. Files are named after the property and the check.
        ASSERT_TRUE(fs::exists(dir / vcd)) << vcd;
        const std::string command =
            "cd '" + dir.string() + "' && vcd2fst " + vcd + " out.fst >/dev/null 2>&1";
        // The converter has to read the waveform to translate it, so its exit status tells whether
        // another program accepts the file. The test needs vcd2fst on the path.
        EXPECT_EQ(std::system(command.c_str()), 0) << vcd;
    }
}

} // namespace
