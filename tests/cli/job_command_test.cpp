// trelvane-check on formal job files: every example job ends with the status its `expect`
// names, writes the waveforms of failing assertions and reached covers in the folder named
// like the job, runs one task with --task, and refuses a job file it cannot read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "command_fixture.h"

namespace fs = std::filesystem;

namespace {

struct job_case {
    const char* job;
    const char* out;
};

TEST_F(CheckCommand, ExampleJobsEndWithTheStatusTheyExpect) {
    const std::vector<job_case> cases = {
        {"formal/decade.sby",
         "task bmc (bmc)\n"
         "a_max  assertion decade.sv:11  PASS  no failure up to 14 steps\n"
         "DONE (PASS)\n"
         "task prove (prove)\n"
         "a_max  assertion decade.sv:11  PASS  proved, invariant 2 clauses\n"
         "DONE (PASS)\n"
         "task cover (cover)\n"
         "c_nine  cover decade.sv:12  REACHED  trace 10 steps  formal/decade_cover/c_nine.vcd\n"
         "DONE (PASS)\n"
         "task bug (bmc)\n"
         "a_max  assertion decade.sv:11  FAIL  trace 11 steps  formal/decade_bug/a_max.vcd\n"
         "DONE (FAIL)\n"},
        {"formal/ring.sby", "a_one_hot  assertion ring.sv:9  PASS  proved, invariant 7 clauses\n"
                            "DONE (PASS)\n"},
        {"formal/modulo.sby", "c_four  cover modulo.sv:7  REACHED  trace 5 steps  "
                              "formal/modulo/c_four.vcd\n"
                              "c_seven  cover modulo.sv:8  UNREACHED  within 10 steps\n"
                              "DONE (FAIL)\n"},
        {"formal/contradiction.sby", "DONE (ERROR)\n"},
        {"formal/fifo.sby",
         "task prove (prove)\n"
         "a_count  assertion fifo.sv:29  PASS  proved, invariant 2 clauses\n"
         "a_pointers  assertion fifo.sv:30  PASS  proved, invariant 18 clauses\n"
         "a_grows  assertion fifo.sv:33  PASS  proved, invariant 29 clauses\n"
         "DONE (PASS)\n"
         "task cover (cover)\n"
         "c_full  cover fifo.sv:34  REACHED  trace 6 steps  formal/fifo_cover/c_full.vcd\n"
         "DONE (PASS)\n"},
        {"formal/password.sby",
         "task prove (prove)\n"
         "a_needs_code  assertion password.sv:22  PASS  proved, invariant 80 clauses\n"
         "DONE (PASS)\n"
         "task cover (cover)\n"
         "c_open  cover password.sv:23  REACHED  trace 5 steps  formal/password_cover/c_open.vcd\n"
         "DONE (PASS)\n"},
        {"formal/river.sby",
         "c_across  cover river.sv:22  REACHED  trace 8 steps  formal/river/c_across.vcd\n"
         "DONE (PASS)\n"},
    };
    for (const job_case& c : cases) {
        const command_result result = run({c.job});
        EXPECT_EQ(result.out, c.out) << c.job;
        EXPECT_EQ(result.status, 0) << c.job << "\n" << result.err;
    }
    for (const char* vcd :
         {"formal/decade_bug/a_max.vcd", "formal/modulo/c_four.vcd", "formal/river/c_across.vcd"}) {
        const std::string command =
            "cd '" + dir.string() + "' && vcd2fst " + vcd + " out.fst >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << vcd;
    }
    EXPECT_FALSE(fs::exists(dir / "formal/decade_bmc/a_max.vcd")) << "a passing assertion";
}

TEST_F(CheckCommand, JobsReportWhatTheyIgnoreAndRunOneTaskWhenAsked) {
    const command_result result = run({"--task", "prove", "formal/decade.sby"});
    EXPECT_EQ(result.out, "task prove (prove)\n"
                          "a_max  assertion decade.sv:11  PASS  proved, invariant 2 clauses\n"
                          "DONE (PASS)\n");
    EXPECT_EQ(result.err, "engines: abc pdr replaced by trelvane's ic3\n");
    EXPECT_EQ(result.status, 0);

    // An outcome outside `expect` gives status 1.
    write_file(dir / "formal/strict.sby", "[options]\nmode cover\n[script]\n"
                                          "read -formal modulo.sv\nprep -top modulo\n"
                                          "[files]\nmodulo.sv\n");
    const command_result strict = run({"formal/strict.sby"});
    EXPECT_NE(strict.out.find("DONE (FAIL)"), std::string::npos);
    EXPECT_EQ(strict.status, 1);
}

TEST_F(CheckCommand, ShardsOfAJobOrADesignCheckEveryPropertyOnce) {
    std::string lines;
    for (const char* shard : {"1/3", "2/3", "3/3"}) {
        const command_result result = run({"--shard", shard, "--task", "prove", "formal/fifo.sby"});
        EXPECT_EQ(result.status, 0);
        lines += result.out;
    }
    for (const char* name : {"\na_count ", "\na_pointers ", "\na_grows "}) {
        const std::size_t at = lines.find(name);
        EXPECT_NE(at, std::string::npos) << name;
        EXPECT_EQ(lines.find(name, at + 1), std::string::npos) << name;
    }
    EXPECT_EQ(run({"--shard", "4/4", "--task", "prove", "formal/fifo.sby"}).out,
              "task prove (prove)\nDONE (PASS)\n");

    std::map<std::string, std::string> whole;
    for (const char* shard : {"1/2", "2/2"}) {
        const std::map<std::string, std::string> part =
            verdicts(run({"--json", "--method", "ic3", "--shard", shard, "formal/fifo.sv"}).out);
        EXPECT_EQ(part.size(), 2u) << shard;
        whole.insert(part.begin(), part.end());
    }
    EXPECT_EQ(whole, verdicts(run({"--json", "--method", "ic3", "formal/fifo.sv"}).out));
}

TEST_F(CheckCommand, JobsThatCannotRunSayWhy) {
    write_file(dir / "bad.sby", "[options]\nmode proof\n");
    const command_result bad = run({"bad.sby"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "bad.sby:2: expected mode bmc, prove or cover, found 'proof'\n");

    write_file(dir / "missing.sby", "[options]\nmode bmc\nexpect error\n[script]\n"
                                    "read -formal nowhere.sv\n[files]\nnowhere.sv\n");
    const command_result missing = run({"missing.sby"});
    EXPECT_EQ(missing.out, "DONE (ERROR)\n");
    EXPECT_EQ(missing.status, 0);
    EXPECT_NE(missing.err.find("missing.sby: [files]: cannot copy"), std::string::npos)
        << missing.err;

    write_file(dir / "broken.sby", "[options]\nmode bmc\n[script]\nread -formal a.sv\n"
                                   "[file a.sv]\nmodule a(input x) assign y = x; endmodule\n");
    const command_result broken = run({"broken.sby"});
    EXPECT_EQ(broken.out, "DONE (ERROR)\n");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("yosys could not read broken.sby [script]:"), std::string::npos)
        << broken.err;
}

} // namespace
