// One model, one meaning, end to end: on models with outputs, next-state signals and
// locals that no .names block defines, every method of trelvane-check gives the verdicts of
// a brute-force simulation; the command warns once about each such output and register
// feed; and --method auto gives the same lines run after run.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "command_fixture.h"
#include "explicit_analysis.h"

namespace {

const char* const check_names[] = {"always-true", "always-false", "exists-true", "exists-false",
                                   "backward-always-false"};

// The verdicts of the brute force, in the form of verdicts(); with `bounded_search`, a
// check that only a run could verify or refute and that has none is null (bmc says NO
// COUNTEREXAMPLE there).
std::map<std::string, std::string> expected_verdicts(const netlist& circuit, bool bounded_search) {
    std::map<std::string, std::string> expected;
    for (int j = 0; j < static_cast<int>(circuit.outputs.size()); ++j) {
        const bool has_value =
            circuit.outputs[static_cast<std::size_t>(j)].kind != gate_kind::undefined;
        for (std::size_t c = 0; c < std::size(check_names); ++c) {
            const int verdict = c < 4 ? expected_verdict(circuit, j, forward_checks[c])
                                      : expected_backward_verdict(circuit, j);
            // A run exists for an exists-check that holds and an always-check that fails.
            const bool run_exists = (verdict == 1) == (c == 2 || c == 3);
            expected["o" + std::to_string(j) + " " + check_names[c]] =
                bounded_search && has_value && !run_exists ? "null"
                : verdict                                  ? "true"
                                                           : "false";
        }
    }
    return expected;
}

TEST_F(CheckCommand, EveryMethodGivesTheVerdictsOfTheSimulationOnRandomModels) {
    const std::pair<const char*, const char*> methods[] = {{"explore", "--method=explore"},
                                                           {"ic3", "--method=ic3"},
                                                           {"bmc", "--method=bmc"},
                                                           {"auto", "--method=auto"}};
    std::map<std::string, std::pair<int, int>> figures; // method -> agree, disagree
    int gaps = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const netlist circuit = random_netlist(seed, {false, true});
        gaps += has_gaps(circuit);
        write_file(dir / "random.blif", blif_text(circuit));
        for (const auto& [method, option] : methods) {
            SCOPED_TRACE(method);
            const command_result result = run(
                {option, "--json", "-c", "forward", "-c", "backward-always-false", "random.blif"});
            const std::map<std::string, std::string> expected =
                expected_verdicts(circuit, std::string(method) == "bmc");
            const std::map<std::string, std::string> found = verdicts(result.out);
            EXPECT_EQ(found, expected) << result.out << result.err;
            for (const auto& [check, verdict] : expected) {
                const auto given = found.find(check);
                const bool same = given != found.end() && given->second == verdict;
                ++(same ? figures[method].first : figures[method].second);
            }
        }
    }
    for (const auto& [method, counts] : figures) {
        std::printf("%s: %d agree, %d disagree\n", method.c_str(), counts.first, counts.second);
    }
    std::printf("%d of 60 models leave a signal without a .names block\n", gaps);
    EXPECT_GE(gaps, 40);
}

// o1 has no .names block; register r is fed by n, which has none either; q is fed by
// itself through a copy of a signal without one.
const char* const gaps_model = ".model gaps\n.inputs i1\n.outputs o0 o1 r\n"
                               ".latch n r 0\n.latch m q 1\n.latch m q2 0\n"
                               ".names i1 q o0\n11 1\n.end\n";

TEST_F(CheckCommand, WarnsOnceAboutEachSignalWithoutNamesBlock) {
    write_file(dir / "gaps.blif", gaps_model);
    const std::string warnings =
        "trelvane-check: warning: output o1 has no .names block: it never has a value, so no "
        "check verifies it\n"
        "trelvane-check: warning: n, which register r takes at each step, has no .names block: "
        "r holds its initial value only in the initial state and any value after it, and the "
        "verdicts cover every such value\n"
        "trelvane-check: warning: m, which register q takes at each step, has no .names block: "
        "q holds its initial value only in the initial state and any value after it, and the "
        "verdicts cover every such value\n"
        "trelvane-check: warning: m, which register q2 takes at each step, has no .names "
        "block: q2 holds its initial value only in the initial state and any value after it, "
        "and the verdicts cover every such value\n";
    for (const char* method : {"--method=explore", "--method=ic3"}) {
        SCOPED_TRACE(method);
        const command_result all =
            run({method, "-c", "always-false", "-o", "o1", "-o", "o0", "-o", "o1", "gaps.blif"});
        EXPECT_EQ(all.err, warnings);
        EXPECT_EQ(all.status, 3);
    }
    // Outputs that are not checked are not warned about.
    const command_result one = run({"-c", "always-false", "-o", "o0", "gaps.blif"});
    EXPECT_EQ(one.err, warnings.substr(warnings.find('\n') + 1));
}

TEST_F(CheckCommand, ProofReportsSayThatAnOutputHasNoValue) {
    write_file(dir / "gaps.blif", gaps_model);
    const command_result result = run({"--method=ic3", "--json", "-o", "o1", "-c", "always-true",
                                       "-c", "exists-true", "gaps.blif"});
    EXPECT_EQ(without_times(result.out),
              R"({"output": "o1", "check": "always-true", "method": "ic3", "verified": false, )"
              R"("no_value": true, "findings": 1, "states": null, "trace_steps": 1, )"
              R"("seconds": T, "report": "gaps.blif.rst"})"
              "\n"
              R"({"output": "o1", "check": "exists-true", "method": "ic3", "verified": false, )"
              R"("no_value": true, "findings": 0, "states": null, "seconds": T, )"
              R"("report": "gaps.blif.rst"})"
              "\n");
    const command_result line = run({"--method=bmc", "-o", "o1", "-c", "always-true", "gaps.blif"});
    EXPECT_EQ(without_times(line.out),
              "o1  always-true            NOT VERIFIED  bmc  no value  trace 1 steps  T s\n");
    EXPECT_NE(read_file(dir / "gaps.blif.rst").find("  outputs: o0=0 o1=x r=0\n"),
              std::string::npos);
}

// A model whose output o1 has no .names block. Both methods of auto give every check the
// same verdict, and exploration, which answers such small checks at once, is preferred
// to IC3 when both answer: every run gives the same lines but for the times.
TEST_F(CheckCommand, AutoGivesTheSameLinesRunAfterRun) {
    write_file(dir / "no_equation.blif",
               ".model m\n.inputs i1\n.outputs o0 o1\n.names i1 o0\n- 0\n.end\n");
    const std::vector<std::string> arguments = {
        "--method", "auto", "-c", "forward", "-c", "backward-always-false", "no_equation.blif"};
    const command_result first = run(arguments);
    EXPECT_EQ(first.status, 3);
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 10);
    EXPECT_EQ(first.out.find(" ic3 "), std::string::npos) << first.out;
    for (int again = 0; again < 9; ++again) {
        const command_result next = run(arguments);
        EXPECT_EQ(without_times(next.out), without_times(first.out));
        EXPECT_EQ(next.err, first.err);
        EXPECT_EQ(next.status, first.status);
    }
}

} // namespace
