// trelvane-check on formal job files: every example job ends with the status its `expect`
// names, writes the waveforms of failing assertions and reached covers in the folder named
// like the job, runs one task with --task, and refuses a job file it cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "command_fixture.h"

namespace fs = std::filesystem;

namespace {

// A job file and everything it must print on the standard output, tasks and properties in order.
struct job_case {
    const char* job;
    const char* out;
};

TEST_F(CheckCommand, ExampleJobsEndWithTheStatusTheyExpect) {
    // The texts fix clause counts and trace lengths as well as outcomes, so a change in the proof
    // engine that finds another valid invariant also needs new numbers here. Waveform folders
    // carry the job's name, followed by the task's name if the job has tasks: formal/decade_cover,
    // but formal/modulo.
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
        // Status 0 means that the outcome was an expected one, not that the properties hold: the
        // modulo job prints DONE (FAIL), the contradiction job DONE (ERROR), and both end with 0.
        EXPECT_EQ(result.status, 0) << c.job << "\n" << result.err;
    }
    // The sample takes in a failed assertion and two reached covers, from jobs with and without
    // tasks. Each conversion overwrites the same out.fst, since the exit status is all that
    // counts.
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
    // The job names an engine that is not run as such, and the user is told so on the error
    // stream, which leaves the standard output to the results.
    EXPECT_EQ(result.err, "engines: abc pdr replaced by trelvane's ic3\n");
    EXPECT_EQ(result.status, 0);

    // An outcome outside `expect` gives status 1.
    write_file(dir / "formal/strict.sby", "[options]\nmode cover\n[script]\n"
                                          "read -formal modulo.sv\nprep -top modulo\n"
                                          "[files]\nmodulo.sv\n");
    // The job has no expect line, and modulo's c_seven is not reached, so the task fails. The
    // ready-made modulo job gets the same DONE (FAIL) but ends with 0. The file is written into
    // formal so that modulo.sv lies beside it.
    const command_result strict = run({"formal/strict.sby"});
    EXPECT_NE(strict.out.find("DONE (FAIL)"), std::string::npos);
    EXPECT_EQ(strict.status, 1);
}

TEST_F(CheckCommand, ShardsOfAJobOrADesignCheckEveryPropertyOnce) {
    // The outputs of the three shards are joined first, because a property may turn up in any of
    // them; the test does not say which shard gets which.
    std::string lines;
    for (const char* shard : {"1/3", "2/3", "3/3"}) {
        const command_result result = run({"--shard", shard, "--task", "prove", "formal/fifo.sby"});
        EXPECT_EQ(result.status, 0);
        lines += result.out;
    }
    // The newline before the name and the space after it keep a match from starting or ending
    // inside another word. Even the first property has a newline before it, from the task line
    // that each shard prints.
    for (const char* name : {"\na_count ", "\na_pointers ", "\na_grows "}) {
        const std::size_t at = lines.find(name);
        EXPECT_NE(at, std::string::npos) << name;
        // The second search starts one character after the first match, so it finds a property
        // that two shards both checked.
        EXPECT_EQ(lines.find(name, at + 1), std::string::npos) << name;
    }
    // Four shards for three assertions leave the last one empty. It still prints the task and
    // passes, so a script may use more shards than there are properties.
    EXPECT_EQ(run({"--shard", "4/4", "--task", "prove", "formal/fifo.sby"}).out,
              "task prove (prove)\nDONE (PASS)\n");

    std::map<std::string, std::string> whole;
    for (const char* shard : {"1/2", "2/2"}) {
        const std::map<std::string, std::string> part =
            verdicts(run({"--json", "--method", "ic3", "--shard", shard, "formal/fifo.sv"}).out);
        // The design has three assertions and one cover, and unlike the prove task above, this run
        // checks all four, so each half gets two.
        EXPECT_EQ(part.size(), 2u) << shard;
        // insert keeps an entry that is already there, so a property given to both shards would
        // leave fewer than four entries and show up in the comparison with the unsharded run.
        whole.insert(part.begin(), part.end());
    }
    EXPECT_EQ(whole, verdicts(run({"--json", "--method", "ic3", "formal/fifo.sv"}).out));
}

TEST_F(CheckCommand, JobsThatCannotRunSayWhy) {
    write_file(dir / "bad.sby", "[options]\nmode proof\n");
    const command_result bad = run({"bad.sby"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "bad.sby:2: expected mode bmc, prove or cover, found 'proof'\n");

    // Here the job file itself can be read and the failure comes later, when nowhere.sv is to be
    // copied. That is an outcome of the job, ERROR, and as expect names it, the status is 0.
    write_file(dir / "missing.sby", "[options]\nmode bmc\nexpect error\n[script]\n"
                                    "read -formal nowhere.sv\n[files]\nnowhere.sv\n");
    const command_result missing = run({"missing.sby"});
    EXPECT_EQ(missing.out, "DONE (ERROR)\n");
    EXPECT_EQ(missing.status, 0);
    EXPECT_NE(missing.err.find("missing.sby: [files]: cannot copy"), std::string::npos)
        << missing.err;

    // The source is given inside the job file and lacks the semicolon after the port list, so
    // yosys rejects it. The outcome is ERROR as before, but without an expect line it gives status
    // 1.
    write_file(dir / "broken.sby", "[options]\nmode bmc\n[script]\nread -formal a.sv\n"
                                   "[file a.sv]\nmodule a(input x) assign y = x; endmodule\n");
    const command_result broken = run({"broken.sby"});
    EXPECT_EQ(broken.out, "DONE (ERROR)\n");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("yosys could not read broken.sby [script]:"), std::string::npos)
        << broken.err;
}

// skip leaves the first steps unchecked, append lengthens the trace after the failure or
// the cover, both as yosys's chformal gates the statements; the depth counts before append.
TEST_F(CheckCommand, SkipAndAppendMoveWhereTracesEnd) {
    // A line that starts with task names applies to those tasks, and one that starts with ~skipped
    // to all the others. The general skip 12 therefore holds for skipped and bug_skipped, while
    // the later skip 0 takes it back for appended.
    write_file(dir / "formal/options.sby", "[tasks]\nskipped\nappended\nbug_skipped\n"
                                           "[options]\nskipped: mode cover\n"
                                           "appended bug_skipped: mode bmc\n"
                                           "skip 12\nappended: skip 0\nappended: append 3\n"
                                           "depth 24\nexpect pass,fail\n"
                                           "[script]\nskipped: read -formal decade.sv\n"
                                           "~skipped: read -formal -DLATE_WRAP decade.sv\n"
                                           "prep -top decade\n[files]\ndecade.sv\n");
    const command_result result = run({"formal/options.sby"});
    // With 12 steps skipped, the first step that can count is the 13th, where both skipped tasks
    // end. The appended task fails at 11 steps, as the bug task of the decade job does, and three
    // more make 14.
    EXPECT_EQ(result.out, "task skipped (cover)\n"
                          "c_nine  cover decade.sv:12  REACHED  trace 13 steps  "
                          "formal/options_skipped/c_nine.vcd\n"
                          "DONE (PASS)\n"
                          "task appended (bmc)\n"
                          "a_max  assertion decade.sv:11  FAIL  trace 14 steps (3 appended)  "
                          "formal/options_appended/a_max.vcd\n"
                          "DONE (FAIL)\n"
                          "task bug_skipped (bmc)\n"
                          "a_max  assertion decade.sv:11  FAIL  trace 13 steps  "
                          "formal/options_bug_skipped/a_max.vcd\n"
                          "DONE (FAIL)\n");
    // The tasks end differently, two with FAIL and one with PASS, and expect allows both, so the
    // job as a whole succeeds.
    EXPECT_EQ(result.status, 0) << result.err;
}

// The timeout is the whole task's: what is not answered then is UNKNOWN, and the task
// ends with TIMEOUT, which `expect` may name.
TEST_F(CheckCommand, AJobOutOfTimeEndsWithTimeout) {
    // The depth is set so high that the time runs out long before the bound is reached. A smaller
    // depth could let the job finish and end with another outcome.
    write_file(dir / "formal/slow.sby", "[options]\nmode bmc\ndepth 100000\ntimeout 1\n"
                                        "expect timeout\n[script]\nread -formal fifo.sv\n"
                                        "prep -top fifo\n[files]\nfifo.sv\n");
    const command_result result = run({"formal/slow.sby"});
    // Each property still gets its line, so a reader sees what was left open, and none is reported
    // as passed for the steps already searched.
    EXPECT_EQ(result.out,
              "a_count  assertion fifo.sv:29  UNKNOWN  time limit of the job reached\n"
              "a_pointers  assertion fifo.sv:30  UNKNOWN  time limit of the job reached\n"
              "a_grows  assertion fifo.sv:33  UNKNOWN  time limit of the job reached\n"
              "DONE (TIMEOUT)\n");
    EXPECT_EQ(result.status, 0) << result.err;
}

// Sorting removes the order in which shards deliver their lines but keeps duplicates, so a
// property checked twice still makes two lists differ.
std::vector<std::string> sorted_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// With --json a job writes one line per property and nothing else on the standard output,
// so the lines of its shards, put together, are those of the whole job.
TEST_F(CheckCommand, JsonLinesOfTheShardsMakeTheWholeJob) {
    for (const char* job : {"formal/decade.sby", "formal/fifo.sby"}) {
        const command_result whole = run({"--json", job});
        EXPECT_EQ(whole.status, 0) << job << "\n" << whole.err;
        const std::vector<std::string> lines = sorted_lines(whole.out);
        // The prefix check rules out task headings and DONE lines, which would be repeated in
        // every shard and break the comparison below.
        for (const std::string& line : lines)
            EXPECT_EQ(line.rfind("{\"task\": \"", 0), 0u) << line;
        for (const int count : {2, 3}) {
            std::string parts;
            for (int index = 1; index <= count; ++index) {
                const std::string shard = std::to_string(index) + "/" + std::to_string(count);
                const command_result part = run({"--json", "--shard", shard, job});
                // The bug task has a single property, so at least one shard has nothing to check
                // in it; that shard must end with status 0 as well.
                EXPECT_EQ(part.status, 0) << job << " " << shard;
                parts += part.out;
            }
            // Whole lines are compared, which works because they hold no times: trace lengths,
            // verdicts and waveform names must not depend on how the job was split.
            EXPECT_EQ(sorted_lines(parts), lines) << job << " in " << count << " shards";
        }
    }
    const command_result bug = run({"--json", "--task", "bug", "formal/decade.sby"});
    // The exact text pins the names and the order of the fields for programs that read them.
    // Fields without a value are written as null, not left out, as bounded shows for a failure.
    EXPECT_EQ(bug.out, "{\"task\": \"bug\", \"mode\": \"bmc\", \"property\": \"a_max\", "
                       "\"kind\": \"assertion\", \"source\": \"decade.sv:11\", \"verdict\": "
                       "\"FAIL\", \"engine\": \"bmc\", "
                       "\"trace_steps\": 11, \"bounded\": null, \"appended\": 0, \"vcd\": "
                       "\"formal/decade_bug/a_max.vcd\"}\n");
    // With --json the outcome of the task moves to the error stream, with the task's name in front
    // because no heading precedes it.
    EXPECT_NE(bug.err.find("task bug: DONE (FAIL)\n"), std::string::npos) << bug.err;
}

} // namespace
