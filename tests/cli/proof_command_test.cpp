// trelvane-check with --method ic3, bmc and auto, end to end on copies of the examples: the
// same verdicts as the exploring checks, the JSON keys of these methods, a bounded search
// and its exit status, refused checks, reports and waveforms, the race of auto, and the
// limits of a run applied to proofs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "command_fixture.h"

namespace fs = std::filesystem;

namespace {

// The arguments as one line of words separated by spaces.
class ProofCommand : public CheckCommand {
protected:
    // Hides the base class's run, which takes the arguments as a vector, so that call has to be
    // qualified. Splitting is by whitespace alone: there is no quoting, and an argument that is
    // empty or contains a space cannot be passed this way.
    command_result run(const std::string& arguments) {
        std::istringstream words(arguments);
        std::vector<std::string> split;
        for (std::string word; words >> word;) {
            split.push_back(word);
        }
        return CheckCommand::run(split);
    }
};

TEST_F(ProofCommand, MethodsGiveTheVerdictsOfExploration) {
    for (const char* model : {"traffic_light.blif", "counter4.blif", "arbiter.blif",
                              "shift_register.blif", "handshake.blif"}) {
        SCOPED_TRACE(model);
        // Exploration is given the five checks by name, because its own "all" also includes the
        // two exhaustive ones, which ic3 and bmc cannot run. For those methods "all" means the
        // same five, so the verdict maps have equal keys.
        const command_result explored =
            run(std::string("-q --json -c forward -c backward-always-false ") + model);
        const command_result ic3 = run(std::string("-q --json --method ic3 -c all ") + model);
        const command_result bmc = run(std::string("-q --json --method bmc -c all ") + model);
        const std::map<std::string, std::string> expected = verdicts(explored.out);
        EXPECT_EQ(verdicts(ic3.out), expected);
        EXPECT_EQ(ic3.status, explored.status);
        // bmc proves nothing: where no trace exists it reports a bounded search.
        std::map<std::string, std::string> bounded = expected;
        // Remembers whether any answer was only bounded, since one such answer decides the exit
        // status of the whole bmc run.
        bool some_bounded = false;
        for (auto& [check, verdict] : bounded) {
            // Looks only at the text from the last space on, which is the check's name, so an
            // output whose own name contains "exists" is not misread.
            const bool exists_check =
                check.substr(check.rfind(' ')).find("exists") != std::string::npos;
            // A trace witnesses an exists check that is true or refutes an always check that is
            // false. For exists-true with "true" both sides are true, so a trace exists. For
            // always-false with "true" the sides differ: the property holds, and there is no trace
            // to find.
            const bool trace_exists = (verdict == "true") == exists_check;
            if (!trace_exists) {
                verdict = "null";
                some_bounded = true;
            }
        }
        EXPECT_EQ(verdicts(bmc.out), bounded);
        // A bounded answer gives status 1, even beside checks that were refuted. With none, bmc
        // has settled everything and must exit as exploration does.
        EXPECT_EQ(bmc.status, some_bounded ? 1 : explored.status);
    }
}

// regex_match has to cover the whole output, so an extra key, a changed key order or an additional
// line fails. The line breaks inside the raw strings are part of the pattern.
TEST_F(ProofCommand, JsonKeysOfEachKindOfAnswer) {
    // The two checks show both shapes of an ic3 answer. always-true holds without a trace, so it
    // has invariant_clauses and no findings; exists-true holds by a trace, so it has trace_steps
    // and one finding instead.
    const command_result proof = run("-q --json --method ic3 -o one_hot -c always-true -c "
                                     "exists-true handshake.blif");
    EXPECT_EQ(proof.status, 0);
    EXPECT_TRUE(std::regex_match(
        proof.out,
        std::regex(R"re(\{"output": "one_hot", "check": "always-true", "method": "ic3", )re"
                   R"re("verified": true, "findings": 0, "states": null, "frames": \d+, )re"
                   R"re("invariant_clauses": \d+, "seconds": \d+\.\d{3}, )re"
                   R"re("report": "handshake.blif.rst"\}
\{"output": "one_hot", "check": "exists-true", "method": "ic3", "verified": true, )re"
                   R"re("findings": 1, "states": null, "trace_steps": \d+, "frames": \d+, )re"
                   R"re("seconds": \d+\.\d{3}, "report": "handshake.blif.rst"\}
)re"))) << proof.out;

    // wrap does become 1, but its shortest trace has 16 steps. A depth of 10 ends the search
    // before that, so the answer is null with the bound reported, not false.
    const command_result bounded =
        run("-q --json --method bmc --depth 10 -o wrap -c exists-true counter4.blif");
    EXPECT_EQ(bounded.status, 1);
    EXPECT_TRUE(std::regex_match(
        bounded.out,
        std::regex(R"re(\{"output": "wrap", "check": "exists-true", "method": "bmc", )re"
                   R"re("verified": null, "bounded": 10, "findings": 0, "states": null, )re"
                   R"re("seconds": \d+\.\d{3}, "report": "counter4.blif.rst"\}
)re"))) << bounded.out;
}

TEST_F(ProofCommand, ReadableLinesAndReports) {
    // One run gives both kinds of line: wrap is 0 at the first step, so exists-false is settled by
    // a trace of 1 step, while exists-true stays open at depth 10 and sets the status to 1.
    const command_result bounded =
        run("-q --method bmc --depth 10 -o wrap -c exists-true -c exists-false counter4.blif");
    EXPECT_EQ(bounded.status, 1);
    EXPECT_TRUE(std::regex_match(
        bounded.out,
        std::regex("wrap  exists-true            NO COUNTEREXAMPLE UP TO 10  bmc  \\d+\\.\\d{3} s\n"
                   "wrap  exists-false           VERIFIED      bmc  trace 1 steps  "
                   "\\d+\\.\\d{3} s\n")))
        << bounded.out;

    // early_ack is always false, so the checks that want a 1 are refuted. Status 3 reports refuted
    // checks when no check was left open.
    const command_result proof =
        run("-q --method ic3 --report-dir reports -o early_ack -c all handshake.blif");
    EXPECT_EQ(proof.status, 3);
    // With --report-dir each check has its own file, named after the output and the check.
    const std::string report = read_file(dir / "reports" / "early_ack.always-false.rst");
    // Compares only the header, up to the word ANSWER. If that word were absent, find would return
    // npos, substr would take the whole report, and the comparison would fail.
    EXPECT_EQ(report.substr(0, report.find("ANSWER")),
              "CHECK PROPERTY: early_ack IS ALWAYS FALSE\n"
              "CHECK: always-false\n"
              "METHOD: ic3\n"
              "QUESTION: can a reachable transition give early_ack the value 1?\n");
    EXPECT_NE(report.find("\nVERDICT: VERIFIED\n\nINVARIANT: "), std::string::npos) << report;
}

TEST_F(ProofCommand, TracesAsWaveformsThatTheWaveformToolReads) {
    // wrap takes both values, so both checks are refuted and each has a trace to write.
    const command_result result = run("-q --method bmc --vcd waves -o wrap -c always-false "
                                      "-c always-true counter4.blif");
    EXPECT_EQ(result.status, 3);
    for (const char* file : {"wrap.always-false.vcd", "wrap.always-true.vcd"}) {
        SCOPED_TRACE(file);
        const fs::path vcd = dir / "waves" / file;
        ASSERT_TRUE(fs::exists(vcd));
        // The tool's own output is discarded; only its exit status counts.
        const std::string command =
            "vcd2fst '" + vcd.string() + "' '" + vcd.string() + ".fst' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // system returns a wait status, not an exit code, so it has to be unpacked. A missing tool
        // also fails here, and the message names the package to install.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "vcd2fst (package gtkwave)";
    }
    // The shortest trace to wrap = 1 counts to 15: 16 steps, the last at time 15.
    const std::string wrap = read_file(dir / "waves" / "wrap.always-false.vcd");
    // Steps are numbered from 0, so the sixteenth is at time 15. Time 16, one past the last step,
    // must be present as well.
    EXPECT_NE(wrap.find("\n#15\n"), std::string::npos);
    EXPECT_NE(wrap.find("\n#16\n"), std::string::npos);
}

TEST_F(ProofCommand, RefusedRequestsExitWithStatusTwo) {
    const command_result exhaustive = run("--method ic3 -c exh-exists-true counter4.blif");
    EXPECT_EQ(exhaustive.status, 2);
    EXPECT_EQ(exhaustive.err,
              "trelvane-check: check 'exh-exists-true' follows every path one state at a time "
              "and cannot run with --method ic3 (use --method explore)\n"
              "Try 'trelvane-check --help'.\n");
    EXPECT_EQ(exhaustive.out, "");
    // Without --method the run explores, and --vcd does not go with that. The refusal must come
    // before the folder is created.
    EXPECT_EQ(run("--vcd waves counter4.blif").status, 2);
    EXPECT_FALSE(fs::exists(dir / "waves"));
}

// Here "all" is given to both methods, so auto has to answer the exhaustive checks too.
TEST_F(ProofCommand, AutoGivesTheVerdictsOfExploration) {
    for (const char* model : {"traffic_light.blif", "arbiter.blif", "handshake.blif"}) {
        SCOPED_TRACE(model);
        const command_result explored = run(std::string("--json -c all ") + model);
        const command_result automatic = run(std::string("--json --method auto -c all ") + model);
        EXPECT_EQ(verdicts(automatic.out), verdicts(explored.out));
        EXPECT_EQ(automatic.status, explored.status);
        // The verdict maps have one entry per output and check, so a result printed twice would
        // vanish in them. Counting lines catches it.
        EXPECT_EQ(std::count(automatic.out.begin(), automatic.out.end(), '\n'),
                  std::count(explored.out.begin(), explored.out.end(), '\n'));
    }
}

TEST_F(ProofCommand, AutoTakesTheMethodThatAnswers) {
    // Exploration stops at the parity model's first state, which has 2^40 successor cases;
    // k-induction takes over in its lane and finds the trace at once, unless IC3, in the
    // other lane, finds it first.
    write_file(dir / "parity.blif", parity_model());
    const command_result parity = run("--method auto -c exists-true parity.blif");
    EXPECT_EQ(parity.status, 0);
    EXPECT_TRUE(std::regex_match(parity.out,
                                 std::regex("parity  exists-true            VERIFIED "
                                            "     (kind|ic3)  trace 1 steps  \\d+\\.\\d{3} s\n")))
        << parity.out;
    // Either lane may win, so the expected METHOD line is taken from the winner named in the
    // output.
    const std::string method = parity.out.find(" kind ") != std::string::npos ? "kind" : "ic3";
    // The position found must equal the length of the title line, which means that the CHECK and
    // METHOD lines follow it directly.
    EXPECT_EQ(
        read_file(dir / "parity.blif.rst").find("CHECK: exists-true\nMETHOD: " + method + "\n"),
        std::string("CHECK PROPERTY: parity EXISTS AS TRUE\n").size());

    // A 16-bit counter reaches `full` after 65,535 steps: exploration answers long before
    // IC3 would, and IC3 drops the check.
    write_file(dir / "counter.blif", counter_model(16));
    // Reaching full = 1 answers both questions at once: it refutes always-false and witnesses
    // exists-true.
    const command_result counter =
        run("--method auto --json -o full -c always-false -c exists-true counter.blif");
    EXPECT_EQ(
        without_times(counter.out),
        R"({"output": "full", "check": "always-false", "method": "explore", "verified": )"
        R"(false, "findings": 1, "states": 65535, "seconds": T, "report": "counter.blif.rst"})"
        "\n"
        R"({"output": "full", "check": "exists-true", "method": "explore", "verified": )"
        R"(true, "findings": 1, "states": 65535, "seconds": T, "report": "counter.blif.rst"})"
        "\n");
    const std::string report = read_file(dir / "counter.blif.rst");
    // Both checks name the same report file, and it must begin with the report of the second one.
    EXPECT_EQ(report.rfind("CHECK PROPERTY: full EXISTS AS TRUE\n", 0), 0u);
    // Takes the last line. Searching back from size - 2 skips the final newline: in "a\nb\n" the
    // search starts at index 2, finds the newline at index 1, and leaves "b\n".
    EXPECT_EQ(report.substr(report.rfind('\n', report.size() - 2) + 1),
              "METHOD: explore (--method auto)\n");
    // Once the race is over, no file with .trelvane in its name may remain in the working folder.
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".trelvane"), std::string::npos);
    }
}

TEST_F(ProofCommand, TheTimeLimitStopsAProof) {
    // At 24 bits, full is reached only after 2^24 - 1 = 16,777,215 steps, far more than ic3 can
    // work through in half a second.
    write_file(dir / "counter.blif", counter_model(24));
    // The limit stops the check on full but not the run: the check on one still gets its answer.
    const command_result result =
        run("--method ic3 --timeout 0.5 -o full -o one -c always-false counter.blif");
    // The stopped check gives status 1, although the other check was refuted.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(std::regex_match(
        result.out,
        std::regex("full  always-false           STOPPED       ic3  \\d+\\.\\d{3} s  time limit of "
                   "0.5 s reached. Raise it with --timeout SECONDS \\(0 for none\\).\n"
                   "one   always-false           NOT VERIFIED  ic3  trace 1 steps  "
                   "\\d+\\.\\d{3} s\n")))
        << result.out;
}

} // namespace
