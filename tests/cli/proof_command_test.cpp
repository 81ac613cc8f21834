// trelvane-check with --method ic3 and bmc, end to end on copies of the examples: the same
// verdicts as the exploring checks, the JSON keys of these methods, a bounded search and
// its exit status, refused checks, reports and waveforms.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct run_result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the command in a fresh folder holding copies of the examples.
class ProofCommand : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::current_path() / "proof_runs" /
              testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry :
             fs::directory_iterator(fs::path(TRELVANE_SOURCE_DIR) / "examples")) {
            fs::copy_file(entry.path(), dir / entry.path().filename());
        }
    }

    run_result run(const std::string& arguments) {
        const std::string command = "cd '" + dir.string() + "' && '" TRELVANE_CHECK_BINARY "' " +
                                    arguments + " >out.txt 2>err.txt </dev/null";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, file_text(dir / "out.txt"),
                file_text(dir / "err.txt")};
    }

    fs::path dir;
};

// "output check" -> the "verified" value of each JSON line.
std::map<std::string, std::string> verdicts(const std::string& out) {
    static const std::regex key(
        R"re(^\{"output": "([^"]*)", "check": "([a-z-]+)", (?:"method": "[a-z0-9]+", )?"verified": (true|false|null))re");
    std::map<std::string, std::string> found;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_search(line, match, key)) {
            found[match[1].str() + " " + match[2].str()] = match[3];
        }
    }
    return found;
}

TEST_F(ProofCommand, MethodsGiveTheVerdictsOfExploration) {
    for (const char* model : {"traffic_light.blif", "counter4.blif", "arbiter.blif",
                              "shift_register.blif", "handshake.blif"}) {
        SCOPED_TRACE(model);
        const run_result explored =
            run(std::string("-q --json -c forward -c backward-always-false ") + model);
        const run_result ic3 = run(std::string("-q --json --method ic3 -c all ") + model);
        const run_result bmc = run(std::string("-q --json --method bmc -c all ") + model);
        const std::map<std::string, std::string> expected = verdicts(explored.out);
        EXPECT_EQ(verdicts(ic3.out), expected);
        EXPECT_EQ(ic3.status, explored.status);
        // bmc proves nothing: where no trace exists it reports a bounded search.
        std::map<std::string, std::string> bounded = expected;
        bool some_bounded = false;
        for (auto& [check, verdict] : bounded) {
            const bool exists_check =
                check.substr(check.rfind(' ')).find("exists") != std::string::npos;
            const bool trace_exists = (verdict == "true") == exists_check;
            if (!trace_exists) {
                verdict = "null";
                some_bounded = true;
            }
        }
        EXPECT_EQ(verdicts(bmc.out), bounded);
        EXPECT_EQ(bmc.status, some_bounded ? 1 : explored.status);
    }
}

TEST_F(ProofCommand, JsonKeysOfEachKindOfAnswer) {
    const run_result proof = run("-q --json --method ic3 -o one_hot -c always-true -c "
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

    const run_result bounded =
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
    const run_result bounded =
        run("-q --method bmc --depth 10 -o wrap -c exists-true -c exists-false counter4.blif");
    EXPECT_EQ(bounded.status, 1);
    EXPECT_TRUE(std::regex_match(
        bounded.out,
        std::regex("wrap  exists-true            NO COUNTEREXAMPLE UP TO 10  bmc  \\d+\\.\\d{3} s\n"
                   "wrap  exists-false           VERIFIED      bmc  trace 1 steps  "
                   "\\d+\\.\\d{3} s\n")))
        << bounded.out;

    const run_result proof =
        run("-q --method ic3 --report-dir reports -o early_ack -c all handshake.blif");
    EXPECT_EQ(proof.status, 3);
    const std::string report = file_text(dir / "reports" / "early_ack.always-false.rst");
    EXPECT_EQ(report.substr(0, report.find("ANSWER")),
              "CHECK PROPERTY: early_ack IS ALWAYS FALSE\n"
              "CHECK: always-false\n"
              "METHOD: ic3\n"
              "QUESTION: can a reachable transition give early_ack the value 1?\n");
    EXPECT_NE(report.find("\nVERDICT: VERIFIED\n\nINVARIANT: "), std::string::npos) << report;
}

TEST_F(ProofCommand, TracesAsWaveformsThatTheWaveformToolReads) {
    const run_result result = run("-q --method bmc --vcd waves -o wrap -c always-false "
                                  "-c always-true counter4.blif");
    EXPECT_EQ(result.status, 3);
    for (const char* file : {"wrap.always-false.vcd", "wrap.always-true.vcd"}) {
        SCOPED_TRACE(file);
        const fs::path vcd = dir / "waves" / file;
        ASSERT_TRUE(fs::exists(vcd));
        const std::string command =
            "vcd2fst '" + vcd.string() + "' '" + vcd.string() + ".fst' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "vcd2fst (package gtkwave)";
    }
    // The shortest trace to wrap = 1 counts to 15: 16 steps, the last at time 15.
    const std::string wrap = file_text(dir / "waves" / "wrap.always-false.vcd");
    EXPECT_NE(wrap.find("\n#15\n"), std::string::npos);
    EXPECT_NE(wrap.find("\n#16\n"), std::string::npos);
}

TEST_F(ProofCommand, RefusedRequestsExitWithStatusTwo) {
    const run_result exhaustive = run("--method ic3 -c exh-exists-true counter4.blif");
    EXPECT_EQ(exhaustive.status, 2);
    EXPECT_EQ(exhaustive.err,
              "trelvane-check: check 'exh-exists-true' follows every path one state at a time "
              "and cannot run with --method ic3 (use --method explore)\n"
              "Try 'trelvane-check --help'.\n");
    EXPECT_EQ(exhaustive.out, "");
    EXPECT_EQ(run("--vcd waves counter4.blif").status, 2);
    EXPECT_FALSE(fs::exists(dir / "waves"));
}

} // namespace
