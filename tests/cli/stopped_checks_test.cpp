// Checks that stop without ending the run: the memory ceiling, the time limit and the case
// limit each stop only their own check, whose line says why, and the run goes on; worker
// processes share the work and leave the same lines and files as one.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "command_fixture.h"

namespace fs = std::filesystem;

namespace {

// The size is passed as the message prints it, not as the option takes it: 150M on the command
// line is reported as 150 MiB.
std::string memory_message(const std::string& size) {
    return "memory ceiling of " + size +
           " reached. Raise it with --max-memory SIZE or TRELVANE_MAX_MEMORY (0 for none).";
}

TEST_F(CheckCommand, TheMemoryCeilingStopsOnlyItsCheck) {
    // This model has two outputs, full and one. The search for full is expected to hit the
    // ceiling, while one is decided with states 0, so a single run shows both a stopped check and
    // a finished one after it.
    write_file(dir / "counter.blif", counter_model(24));
    command_result result = run({"--max-memory", "150M", "-c", "exists-true", "counter.blif"});
    // A stopped check gives status 1 even though the other check is verified. Elsewhere in these
    // tests 0 stands for verified, 2 for input that is refused and 3 for a check that is not
    // verified.
    EXPECT_EQ(result.status, 1);
    // The first line is taken with its newline. If the output had none, npos + 1 would wrap to 0
    // and leave an empty string, which the prefix test below rejects.
    const std::string stopped = result.out.substr(0, result.out.find('\n') + 1);
    // Calling rfind with position 0 tests for a prefix. The number of states is left open, because
    // it depends on how far the search got before the ceiling.
    EXPECT_EQ(stopped.rfind("full  exists-true            STOPPED       findings 0  states ", 0),
              0u)
        << stopped;
    EXPECT_NE(stopped.find(" s  " + memory_message("150 MiB") + "\n"), std::string::npos)
        << stopped;
    // All that follows the first line must be exactly this line, so nothing else may be printed.
    // The name is padded to four characters, the length of "full".
    EXPECT_EQ(without_times(result.out.substr(stopped.size())),
              "one   exists-true            VERIFIED      findings 1  states 0  T s\n");
    // A stop is part of the result and is told on standard output; the error stream stays empty.
    EXPECT_EQ(result.err, "");
}

TEST_F(CheckCommand, TheMemoryCeilingComesFromTheOptionOrTheEnvironment) {
    // The split of the parity model's initial state takes memory as fast as it can.
    write_file(dir / "parity.blif", parity_model());
    // Without --max-cases 0 the default case limit would stop this model first, as the next test
    // shows, and the memory ceiling would never be reached.
    const std::vector<std::string> no_case_limit = {"--max-cases", "0", "-c", "always-false",
                                                    "parity.blif"};
    // The second argument of run sets an environment variable for this one command.
    command_result from_variable = run(no_case_limit, "TRELVANE_MAX_MEMORY=100M");
    EXPECT_EQ(without_times(from_variable.out),
              "parity  always-false           STOPPED       findings 0  states 0  T s  " +
                  memory_message("100 MiB") + "\n");
    EXPECT_EQ(from_variable.status, 1);
    // The option asks for 80M while the variable still says 100M, so the size in the message tells
    // which of the two was applied.
    std::vector<std::string> option = {"--max-memory", "80M"};
    option.insert(option.end(), no_case_limit.begin(), no_case_limit.end());
    command_result option_wins = run(option, "TRELVANE_MAX_MEMORY=100M");
    EXPECT_NE(option_wins.out.find(memory_message("80 MiB")), std::string::npos) << option_wins.out;
}

TEST_F(CheckCommand, AStoppedCheckKeepsItsReportLines) {
    write_file(dir / "parity.blif", parity_model());
    command_result result = run({"--report-dir", "r", "-c", "always-false", "parity.blif"});
    EXPECT_EQ(without_times(result.out),
              "parity  always-false           STOPPED       findings 0  states 0  T s  Too many "
              "next states! aborting ...\n");
    // The heading was written before the check stopped, and it must survive in the kept report
    // although no finding follows it.
    EXPECT_EQ(read_file(dir / "r" / "parity.always-false.rst"),
              "CHECK PROPERTY: parity IS ALWAYS FALSE\n\n");
    EXPECT_EQ(result.status, 1);
}

TEST_F(CheckCommand, TheTimeLimitStopsOnlyItsCheck) {
    write_file(dir / "counter.blif", counter_model(24));
    // Half a second is meant to be too short for full and ample for one, the same split as under
    // the memory ceiling.
    command_result result =
        run({"--json", "--timeout", "0.5", "-c", "exists-true", "counter.blif"});
    EXPECT_EQ(result.status, 1);
    std::istringstream lines(result.out);
    std::string stopped;
    std::string verified;
    std::getline(lines, stopped);
    std::getline(lines, verified);
    // In JSON a stopped check has the verdict null, neither true nor false, and a "stopped" field
    // with the reason. The text is compared only up to the states, whose number depends on the
    // speed of the machine.
    EXPECT_EQ(stopped.rfind(R"({"output": "full", "check": "exists-true", "verified": null, )"
                            R"("stopped": "time limit of 0.5 s reached. Raise it with --timeout )"
                            R"(SECONDS (0 for none).", "findings": 0, "states": )",
                            0),
              0u)
        << stopped;
    // There is no newline at the end of the expected text because getline has removed it.
    EXPECT_EQ(without_times(verified),
              R"({"output": "one", "check": "exists-true", "verified": true, "findings": 1, )"
              R"("states": 0, "seconds": T, "report": "counter.blif.rst"})");
}

TEST_F(CheckCommand, TheCaseLimitCanBeRaisedOrLifted) {
    // From its initial state the arbiter has four successor cases, one per request pair.
    const std::vector<std::string> check = {"-o", "mutex", "-c", "always-true", "arbiter.blif"};
    // The options are put before the shared arguments. They are taken by value, so each call
    // builds its own list and leaves check unchanged for the plain run below.
    auto with = [&check](std::vector<std::string> options) {
        options.insert(options.end(), check.begin(), check.end());
        return options;
    };
    // Three is one less than the four cases needed, so the check stops before it has counted a
    // state.
    command_result limited = run(with({"--max-cases", "3"}));
    EXPECT_EQ(without_times(limited.out), "mutex  always-true            STOPPED       findings 0  "
                                          "states 0  T s  Too many next states! aborting ...\n");
    EXPECT_EQ(limited.status, 1);
    // A limit of exactly 4 is enough, so the limit itself is still allowed, and 0 removes it. Both
    // must give the same line as a run with the default limit.
    for (const char* limit : {"4", "0"}) {
        command_result enough = run(with({"--max-cases", limit}));
        EXPECT_EQ(without_times(enough.out), without_times(run(check).out)) << limit;
        EXPECT_EQ(enough.status, 0);
    }
}

// r0 and r1 start free (initial value 2) and hold: their initial states need four cases.
TEST_F(CheckCommand, InitialStatesPastTheCaseLimitStopOnlyTheirCheck) {
    // Each register feeds itself, so it keeps its start value for ever. The four initial states
    // are 00, 01, 10 and 11, and only 11 makes both true.
    write_file(dir / "two.blif", ".model two\n.outputs both\n.latch n0 r0 2\n.latch n1 r1 2\n"
                                 ".names r0 n0\n1 1\n.names r1 n1\n1 1\n"
                                 ".names r0 r1 both\n11 1\n.end\n");
    const std::string stop = "2 registers start free: exploration cannot enumerate the initial "
                             "states within the limit of 3 successor cases. --method ic3 decides "
                             "this check.\n";
    // The initial states are needed by every exploring check, so all three stop with the same
    // message, and each still gets its own line.
    const command_result explored = run({"--max-cases", "3", "-c", "exists-true", "-c",
                                         "exh-exists-true", "-c", "always-false", "two.blif"});
    EXPECT_EQ(without_times(explored.out),
              "both  exists-true            STOPPED       findings 0  states 0  T s  " + stop +
                  "both  exh-exists-true        STOPPED       findings 0  states 0  T s  " + stop +
                  "both  always-false           STOPPED       findings 0  states 0  T s  " + stop);
    EXPECT_EQ(explored.status, 1);
    // auto takes the answer of k-induction or IC3, whichever comes first; four cases are
    // enough for exploration.
    const command_result raced =
        run({"--method", "auto", "--max-cases", "3", "-c", "exists-true", "two.blif"});
    // The engines race, so the pattern accepts either name. The trace has one step because the
    // initial state 11 already satisfies the check.
    EXPECT_TRUE(std::regex_match(
        without_times(raced.out),
        std::regex("both  exists-true            VERIFIED      (kind|ic3)  trace 1 steps  T s\n")))
        << raced.out;
    const command_result enough = run({"--max-cases", "4", "-c", "always-false", "two.blif"});
    EXPECT_EQ(without_times(enough.out),
              "both  always-false           NOT VERIFIED  findings 1  states 3  T s\n");
}

TEST_F(CheckCommand, WorkersLeaveWhatOneProcessLeaves) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-c", "all"},
          std::vector<std::string>{"--json", "-c", "forward", "--report-dir", "reports"}}) {
        std::vector<std::string> arguments = options;
        arguments.push_back("handshake.blif");
        // The report is removed before each run, so that the text read afterwards comes from that
        // run and not from the one before.
        fs::remove(dir / "handshake.blif.rst");
        command_result one = run(arguments);
        const std::string one_report = read_file(dir / "handshake.blif.rst");
        const std::string one_log = read_file(dir / "handshake.blif.log");
        const std::string one_kept = read_file(dir / "reports" / "req.exists-false.rst");
        // The second run differs from the first only in these two arguments, so any difference in
        // output, status or files comes from sharing the work between processes.
        arguments.insert(arguments.begin(), {"--jobs", "2"});
        fs::remove(dir / "handshake.blif.rst");
        command_result two = run(arguments);
        EXPECT_EQ(without_times(two.out), without_times(one.out));
        EXPECT_EQ(two.status, one.status);
        EXPECT_EQ(read_file(dir / "handshake.blif.rst"), one_report);
        EXPECT_EQ(read_file(dir / "handshake.blif.log"), one_log);
        EXPECT_EQ(read_file(dir / "reports" / "req.exists-false.rst"), one_kept);
        // No file with .trelvane in its name may be left over from the workers. The loop looks at
        // the top level of the directory only.
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().filename().string().find(".trelvane"), std::string::npos);
        }
    }
}

TEST_F(CheckCommand, ABadCeilingInTheEnvironmentIsRefused) {
    // The model named here is a good one, so the refusal can only come from the variable's value.
    command_result result = run({"traffic_light.blif"}, "TRELVANE_MAX_MEMORY=12Q");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "trelvane-check: invalid TRELVANE_MAX_MEMORY '12Q' (expected a size "
                          "such as 512M or 2G, or 0 for none)\nTry 'trelvane-check --help'.\n");
    // The value is checked before any result is printed, so no check line may appear.
    EXPECT_EQ(result.out, "");
}

} // namespace
