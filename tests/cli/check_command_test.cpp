// The trelvane-check binary end to end: verdicts on the bundled examples, the JSON shape,
// exit statuses, report files, failed loads, unknown names and --quiet.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "command_fixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the command-line checker on model files and compares its exit status, both output streams
// and its report files with the expected ones. The fixture's run starts the program and hands back
// status, out and err, while dir is the folder where the tests write models and find reports. JSON
// lines with a verdict go through json_records and are compared field by field; readable lines are
// compared as text once their times are replaced. The parameterized suites pass a table of cases
// through one test body each.
struct json_record {
    std::string output;
    std::string check;
    bool verified = false;
    int findings = 0;
    // Kept as text because a backward check gives null here instead of a number.
    std::string states;
    std::string report;
};

// Reads the JSON lines of a run; every line must have exactly the documented shape.
std::vector<json_record> json_records(const std::string& out) {
    // The pattern has to cover the whole line, so a missing, extra or reordered key fails. Names
    // with a quote or a backslash do not match, and neither does the line of a stopped check,
    // whose verified is null.
    static const std::regex shape(
        R"re(\{"output": "([^"\\]*)", "check": "([a-z-]+)", "verified": (true|false), )re"
        R"re("findings": (\d+), "states": (\d+|null), "seconds": \d+\.\d{3}, )re"
        R"re("report": "([^"\\]*)"\})re");
    std::vector<json_record> records;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        EXPECT_TRUE(std::regex_match(line, match, shape)) << line;
        // EXPECT_TRUE records the failure and goes on, so the bad line is skipped here: its groups
        // are empty and std::stoi would throw on them.
        if (match.empty()) {
            continue;
        }
        records.push_back(
            {match[1], match[2], match[3] == "true", std::stoi(match[4]), match[5], match[6]});
    }
    return records;
}

// Verdicts, one letter per check in command-line order: V verified, N not verified.
struct verdict_case {
    std::string model;
    std::string checks;                                        // the -c value
    // The letters follow the order of the checks that the -c value stands for. With forward, VNVN
    // means always-true holds, always-false does not, exists-true holds and exists-false does not;
    // all adds the two exhaustive checks and then the backward one.
    std::vector<std::pair<std::string, std::string>> verdicts; // output, letters
};

class ExampleVerdicts : public CheckCommand, public testing::WithParamInterface<verdict_case> {};

TEST_P(ExampleVerdicts, MatchTheModelsBehaviour) {
    const verdict_case& c = GetParam();
    command_result result = run({"--json", "-q", "-c", c.checks, c.model});
    std::vector<json_record> records = json_records(result.out);

    std::vector<std::pair<std::string, std::string>> verdicts;
    // Records of one output must come next to each other: a change of name opens a new group, and
    // each record adds one letter to the last group. Seven records for ew_green end as NNVVVVN. An
    // output that came back later would open a second group and fail the comparison.
    for (const json_record& record : records) {
        if (verdicts.empty() || verdicts.back().first != record.output) {
            verdicts.push_back({record.output, ""});
        }
        verdicts.back().second += record.verified ? 'V' : 'N';
    }
    EXPECT_EQ(verdicts, c.verdicts);
    // The expected status comes from the printed verdicts, where a single false is enough for 3.
    // Each case in the table below has at least one N, so 0 is left to the ExitStatus cases.
    bool all_verified = result.out.find("\"verified\": false") == std::string::npos;
    EXPECT_EQ(result.status, all_verified ? 0 : 3);
    EXPECT_EQ(result.err, "");
}

// Outputs come in menu order (byte order of their names). The exhaustive checks only run
// on the models without inputs: with inputs, they stop on the first step whose inputs
// the property does not fix (see ExhaustiveCheckStopsTheRun).
INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleVerdicts,
    testing::Values(
        verdict_case{"traffic_light.blif",
                     "all",
                     {{"ew_green", "NNVVVVN"}, {"ns_green", "NNVVVVN"}, {"safe", "VNVNVNN"}}},
        verdict_case{"counter4.blif", "all", {{"msb", "NNVVVVN"}, {"wrap", "NNVVVVN"}}},
        verdict_case{
            "arbiter.blif", "forward", {{"grant0", "NNVV"}, {"grant1", "NNVV"}, {"mutex", "VNVN"}}},
        verdict_case{"arbiter.blif",
                     "backward-always-false",
                     {{"grant0", "N"}, {"grant1", "N"}, {"mutex", "N"}}},
        verdict_case{"handshake.blif",
                     "forward",
                     {{"early_ack", "NVNV"}, {"one_hot", "VNVN"}, {"req", "NNVV"}}},
        verdict_case{"handshake.blif",
                     "backward-always-false",
                     {{"early_ack", "V"}, {"one_hot", "N"}, {"req", "N"}}},
        verdict_case{"shift_register.blif", "forward", {{"dout", "NNVV"}, {"full", "NNVV"}}}));

TEST_F(CheckCommand, JsonGivesTheReportsFigures) {
    // Records follow the order of the -c options, not the order in which the program lists its
    // checks, so records[0] is always-false and records[1] is always-true.
    command_result result = run({"--json", "-q", "-o", "wrap", "-c", "always-false", "-c",
                                 "always-true", "-c", "backward-always-false", "counter4.blif"});
    std::vector<json_record> records = json_records(result.out);
    // ASSERT stops the test here if a record is missing, because the lines below index all three.
    ASSERT_EQ(records.size(), 3u);
    // Counting 0 to 15: the one bad case is the step out of 15, after 15 new states.
    EXPECT_EQ(records[0].findings, 1);
    EXPECT_EQ(records[0].states, "15");
    // Already the first step is bad, so nothing is explored after it.
    EXPECT_EQ(records[1].findings, 1);
    EXPECT_EQ(records[1].states, "0");
    // The backward check has no count of explored states, which JSON shows as null and the
    // readable lines as a dash.
    EXPECT_EQ(records[2].states, "null");
    for (const json_record& record : records) {
        // Without --report-dir the checks of one run share a single report named after the model,
        // so each record gives the same path.
        EXPECT_EQ(record.report, "counter4.blif.rst");
    }
    // The model's own report holds the last check.
    EXPECT_EQ(read_file(dir / "counter4.blif.rst")
                  .rfind("CHECK PROPERTY: wrap IS ALWAYS FALSE (by backtrack approach)\n\n", 0),
              0u);
    EXPECT_EQ(result.status, 3);
}

// Output names are padded to the longest one, here eight characters, and check names to the width
// of backward-always-false, so the verdicts start in the same column on each line.
TEST_F(CheckCommand, ReadableLinesLineUp) {
    command_result result =
        run({"-q", "-c", "always-true", "-c", "backward-always-false", "traffic_light.blif"});
    // East-west green is off from the first step; north-south green holds for two steps
    // (two states queued) and goes off at yellow; the cycle has six states, the initial
    // one counted again when the cycle comes back to it.
    std::regex time(R"(\d+\.\d{3} s)");
    // Only the seconds change from run to run; once they read T, every other character, padding
    // included, has to match.
    EXPECT_EQ(std::regex_replace(result.out, time, "T s"),
              "ew_green  always-true            NOT VERIFIED  findings 1  states 0  T s\n"
              "ew_green  backward-always-false  NOT VERIFIED  findings 0  states -  T s\n"
              "ns_green  always-true            NOT VERIFIED  findings 1  states 2  T s\n"
              "ns_green  backward-always-false  NOT VERIFIED  findings 0  states -  T s\n"
              "safe      always-true            VERIFIED      findings 0  states 6  T s\n"
              "safe      backward-always-false  NOT VERIFIED  findings 0  states -  T s\n");
    EXPECT_EQ(result.status, 3);
}

struct status_case {
    std::vector<std::string> arguments;
    int status;
};

class ExitStatus : public CheckCommand, public testing::WithParamInterface<status_case> {};

TEST_P(ExitStatus, TellsTheOutcome) {
    EXPECT_EQ(run(GetParam().arguments).status, GetParam().status);
}

// The status is 0 when each requested check is verified, 3 when one is not, and 2 when the run
// cannot start: a missing file, an unknown output or option, or no arguments. The fourth case has
// no -c and gives 3 where always-true alone gives 0, so the default set holds a check that safe
// does not meet.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitStatus,
    testing::Values(
        status_case{{"-q", "-o", "safe", "-c", "always-true", "traffic_light.blif"}, 0},
        status_case{{"-q", "-o", "mutex", "-o", "grant0", "-c", "exists-true", "arbiter.blif"}, 0},
        status_case{{"-q", "-o", "safe", "-c", "always-false", "traffic_light.blif"}, 3},
        status_case{{"-q", "-o", "safe", "traffic_light.blif"}, 3},
        status_case{{"-q", "missing.blif"}, 2},
        status_case{{"-q", "-o", "nope", "traffic_light.blif"}, 2},
        status_case{{"--bogus", "traffic_light.blif"}, 2}, status_case{{}, 2}));

TEST_F(CheckCommand, ReportDirKeepsEveryReport) {
    // The test creates neither reports nor reports/new, so the run has to make both levels. The
    // JSON paths stay relative, as given on the command line, and are joined to dir when the files
    // are read.
    command_result result = run({"--json", "-q", "--report-dir", "reports/new", "-o", "safe", "-c",
                                 "always-true", "-c", "exists-false", "traffic_light.blif"});
    std::vector<json_record> records = json_records(result.out);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].report, "reports/new/safe.always-true.rst");
    EXPECT_EQ(records[1].report, "reports/new/safe.exists-false.rst");
    // Searching backwards from position 0 can only match at the very start, so 0 means that the
    // report begins with this heading.
    EXPECT_EQ(
        read_file(dir / records[0].report).rfind("CHECK PROPERTY: safe IS ALWAYS TRUE\n\n", 0), 0u);
    EXPECT_EQ(
        read_file(dir / records[1].report).rfind("CHECK PROPERTY: safe EXISTS AS FALSE\n\n", 0),
        0u);
    // A report folder replaces the report beside the model; it does not add a second copy.
    EXPECT_FALSE(fs::exists(dir / "traffic_light.blif.rst"));
}

TEST_F(CheckCommand, ReportFileNamesEscapeOddOutputNames) {
    // "a/b" is one output for the declarations; the lexer reads the name as a and b.
    write_file(dir / "odd.blif", ".model odd\n.inputs x\n.outputs a/b\n.end\n");
    command_result result =
        run({"--json", "-q", "--report-dir", "r", "-c", "always-true", "odd.blif"});
    std::vector<json_record> records = json_records(result.out);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].output, "a/b");
    // The slash becomes %2F, its byte value in hexadecimal, so the report is one file in r and not
    // a file inside a folder named a. The output field above keeps the plain name.
    EXPECT_EQ(records[0].report, "r/a%2Fb.always-true.rst");
    EXPECT_TRUE(fs::exists(dir / "r" / "a%2Fb.always-true.rst"));
}

TEST_F(CheckCommand, UnusableReportDirIsRefused) {
    // A regular file stands where the parent folder would have to be, so creating plain/sub fails
    // whatever rights the user has.
    write_file(dir / "plain", "");
    command_result result = run({"--report-dir", "plain/sub", "traffic_light.blif"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "trelvane-check: cannot create the report folder 'plain/sub': Not a directory\n");
    EXPECT_EQ(result.out, "");
}

struct load_error_case {
    std::string name;
    std::string text; // empty: the file is not created
    bool verbose;
    std::string err;
};

class LoadError : public CheckCommand, public testing::WithParamInterface<load_error_case> {};

TEST_P(LoadError, PrintsTheWindowsMessage) {
    const load_error_case& c = GetParam();
    if (!c.text.empty()) {
        write_file(dir / c.name, c.text);
    }
    std::vector<std::string> arguments = {c.name};
    if (c.verbose) {
        arguments.insert(arguments.begin(), "--verbose");
    }
    command_result result = run(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    // The log is expected after a failed load too, even in the cases where the model file does not
    // exist.
    EXPECT_TRUE(fs::exists(dir / (c.name + ".log")));
}

// Without --verbose the traces are silenced, but not the lines that tell why a load failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadError,
    testing::Values(
        load_error_case{"missing.blif", "", true, "file not found!\n"},
        load_error_case{"missing.blif", "", false, "file not found!\n"},
        load_error_case{"cut.blif", ".model cut\n.outputs y\n.names y\n1\n", true,
                        "syntax error, unexpected $end, expecting TOKEN_latch or TOKEN_names or "
                        "TOKEN_end\nerror in parsing file! \ncut.blif:4: model cut has no .end\n"},
        load_error_case{
            "cut.blif", ".model cut\n.outputs y\n.names y\n1\n", false,
            "syntax error, unexpected $end, expecting TOKEN_latch or TOKEN_names or "
            "TOKEN_end\nerror in parsing file! \ncut.blif:4: model cut has no .end\n"}));

TEST_F(CheckCommand, DependenceLoopIsALoadError) {
    // The last name on a .names line is the signal it defines: a reads i and b, and b reads a, so
    // neither can be computed first. The output y only reads a and is not part of the loop.
    write_file(dir / "loop.blif",
               ".model loop\n.inputs i\n.outputs y\n.names i b a\n11 1\n.names a b\n1 1\n"
               ".names a y\n1 1\n.end\n");
    command_result result = run({"-q", "loop.blif"});
    EXPECT_EQ(result.status, 2);
    // the traces kept by --quiet come first: the words after .end and the end of the parse
    EXPECT_EQ(result.err,
              "preparsing file ...\nparsing terminated ...\nERROR DEPENDANCE LOOP DETECTED!\n");
    EXPECT_EQ(result.out, "");
}

TEST_F(CheckCommand, OverlappingInputsAndOutputsEndTheProcessLikeTheWindow) {
    write_file(dir / "overlap.blif", ".model o\n.inputs a b\n.outputs b c\n.end\n");
    // Here quiet means that --verbose is left out; -q is not passed. Both runs must print the same
    // text, so these messages do not depend on the traces being on.
    for (bool quiet : {false, true}) {
        command_result result = run(quiet ? std::vector<std::string>{"overlap.blif"}
                                          : std::vector<std::string>{"--verbose", "overlap.blif"});
        // This failure gives 1, unlike the failed loads above, which give 2.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "preparsing file ...\n"
                              "PARSING ERROR: sets of inputs and outputs are not exclusive !\n"
                              " --> Found Signal(s): {b}\n\n"
                              "preparsing of blif file failed ! aborting ...\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(CheckCommand, AStoppedCheckLeavesTheRunGoingOn) {
    // dout only reads r3, so the step leaves din unknown and cannot be evaluated: that check
    // stops with the message, and the next one runs as it would on its own.
    const std::vector<std::string> checks = {"-o",          "dout",        "-c",
                                             "exists-true", "-c",          "exh-exists-true",
                                             "-c",          "always-true", "shift_register.blif"};
    command_result result = run(checks);
    // A stopped check decides the status: it is 1, although the always-true line that is not
    // verified would give 3 on its own.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(without_times(result.out),
              "dout  exists-true            VERIFIED      findings 16  states 16  T s\n"
              "dout  exh-exists-true        STOPPED       findings 0  states 0  T s  ERROR IN "
              "EVALUATION: because the variable r0_next depends on !r0.!r1.!r2.!r3 and I don't "
              "know how to evaluate it!\n"
              "dout  always-true            NOT VERIFIED  findings 2  states 0  T s\n");
    EXPECT_EQ(result.err, "");
    // Read before the next run writes to the same path. At this point the file holds always-true,
    // the last check of the first run.
    const std::string report_after_stop = read_file(dir / "shift_register.blif.rst");

    command_result alone = run({"-o", "dout", "-c", "always-true", "shift_register.blif"});
    // The last dout in the output opens the third line, so the substring is the always-true line
    // alone, which must equal the one from a run with no stopped check before it.
    EXPECT_EQ(without_times(alone.out), without_times(result.out.substr(result.out.rfind("dout"))));
    EXPECT_EQ(read_file(dir / "shift_register.blif.rst"), report_after_stop);

    // JSON keeps the message as it was raised, with its line breaks as escapes and its double
    // space, while the readable line above folds each stretch of white space into one space. There
    // is no verdict, so verified is null instead of false.
    command_result json =
        run({"--json", "-o", "dout", "-c", "exh-exists-true", "shift_register.blif"});
    EXPECT_EQ(without_times(json.out),
              R"({"output": "dout", "check": "exh-exists-true", "verified": null, )"
              R"("stopped": "ERROR IN EVALUATION: \n\n because the variable r0_next  depends )"
              R"(on !r0.!r1.!r2.!r3\n\n and I don't know how to evaluate it!\n", "findings": 0, )"
              R"("states": 0, "seconds": T, "report": "shift_register.blif.rst"})"
              "\n");
}

TEST_F(CheckCommand, UnknownOutputNamesTheOutputs) {
    // One unknown name refuses the whole run: safe exists, yet nothing is checked and out stays
    // empty.
    command_result result = run({"-o", "safe", "-o", "yellow", "traffic_light.blif"});
    EXPECT_EQ(result.status, 2);
    // The comparison starts at the program's own prefix, so text printed earlier does not matter.
    // If the prefix is missing, find returns npos and substr throws, which fails the test as well.
    EXPECT_EQ(result.err.substr(result.err.find("trelvane-check:")),
              "trelvane-check: no output 'yellow' in traffic_light.blif (its outputs: ew_green, "
              "ns_green, safe)\n");
    EXPECT_EQ(result.out, "");
}

TEST_F(CheckCommand, ModelWithoutOutputsHasNothingToCheck) {
    // This model is complete and loads, but a run with nothing to check ends with 2 so that it
    // cannot pass for a verified one.
    write_file(dir / "empty.blif", ".model empty\n.end\n");
    command_result result = run({"-q", "empty.blif"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "trelvane-check: empty.blif has no outputs to check\n");
}

TEST_F(CheckCommand, UsageErrorsAndHelp) {
    command_result bad = run({"-c", "sometimes", "traffic_light.blif"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err,
              "trelvane-check: unknown check 'sometimes' (expected always-true, always-false, "
              "exists-true, exists-false, exh-exists-true, exh-exists-false, "
              "backward-always-false, forward or all)\nTry 'trelvane-check --help'.\n");
    EXPECT_EQ(bad.out, "");

    command_result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // The help is compared with the function that supplies it, so its wording can change without
    // touching this test. The list of checks above and the version below are written out and have
    // to be kept in step by hand.
    EXPECT_EQ(help.out, usage_text());

    command_result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "trelvane-check 0.3.0\n");
}

TEST_F(CheckCommand, TracesOnlyWithVerbose) {
    std::vector<std::string> arguments = {"-o", "safe", "-c", "always-true", "traffic_light.blif"};
    command_result quiet = run(arguments);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.status, 0);
    for (const char* option : {"--verbose", "-q"}) {
        // The option goes to the front and is removed at the end of the turn, so each turn starts
        // from the same plain arguments.
        arguments.insert(arguments.begin(), option);
        command_result other = run(arguments);
        // Both sides are truth values: the trace line has to be present with --verbose and absent
        // with -q.
        EXPECT_EQ(other.err.find("parsing terminated ...\n") != std::string::npos,
                  std::string(option) == "--verbose")
            << other.err;
        // The options may change only the error stream; apart from the times, the verdict lines
        // stay the same.
        EXPECT_EQ(without_times(other.out), without_times(quiet.out));
        EXPECT_EQ(other.status, 0);
        arguments.erase(arguments.begin());
    }
}

} // namespace
