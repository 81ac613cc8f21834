// The job file parser: sections, task-selected lines and blocks, the options it reads and
// those it reports, errors that name the file, the line and what was expected; and which
// statuses meet what a job expects.
#include <gtest/gtest.h>

#include "job/job_file.h"
#include "job/job_run.h"

namespace {

const char* const tasked_job = R"(# two tasks sharing a script
[tasks]
short : quick
long

[options]
quick: mode bmc
long: mode prove
~quick: expect pass,fail
depth 7
vcd on
skip 2

[engines]
smtbmc boolector

[script]
long:
read -formal -DLONG top.sv
--
quick: read -formal top.sv
prep -top top

[files]
top.sv
renamed.sv rtl/original.sv

[file defs.vh]
`define WIDTH 4
)";

TEST(JobFile, TasksSelectLinesAndBlocks) {
    const job_read read = read_job_file(tasked_job, "tasked.sby", "");
    ASSERT_EQ(read.error, "");
    // The tag quick is not listed as a task, and the tasks keep the order of the file.
    EXPECT_EQ(read.tasks, (std::vector<std::string>{"short", "long"}));
    ASSERT_EQ(read.jobs.size(), 2u);
    const job_description& short_job = read.jobs[0];
    const job_description& long_job = read.jobs[1];
    EXPECT_EQ(short_job.task, "short");
    EXPECT_EQ(short_job.mode, job_mode::bmc);
    // The expect line is for tasks without the tag quick, so short falls back to expecting pass
    // alone.
    EXPECT_EQ(short_job.expect, (std::vector<std::string>{"pass"}));
    // The blank line before the next section belongs to the script, hence the two newlines at the
    // end.
    EXPECT_EQ(short_job.script, "read -formal top.sv\nprep -top top\n\n"); // as written
    EXPECT_EQ(long_job.mode, job_mode::prove);
    EXPECT_EQ(long_job.expect, (std::vector<std::string>{"pass", "fail"}));
    EXPECT_EQ(long_job.script, "read -formal -DLONG top.sv\nprep -top top\n\n");
    // Lines without a selector reach both tasks. A file line of one word has an empty name before
    // its source; with two words the first is the name and the second the source.
    for (const job_description& job : read.jobs) {
        EXPECT_EQ(job.depth, 7);
        EXPECT_EQ(job.files, (std::vector<std::pair<std::string, std::string>>{
                                 {"", "top.sv"}, {"renamed.sv", "rtl/original.sv"}}));
        EXPECT_EQ(job.inline_files, (std::vector<std::pair<std::string, std::string>>{
                                        {"defs.vh", "`define WIDTH 4\n"}}));
    }
    // A note about one line carries its number; the engines note has none and names the
    // replacement for the task's own mode, bmc here and ic3 for the proof.
    EXPECT_EQ(short_job.notes,
              (std::vector<std::string>{"tasked.sby:11: option vcd is not read and was ignored",
                                        "engines: smtbmc boolector replaced by trelvane's bmc"}));
    // A proof checks every step: skip is bmc's and cover's only.
    EXPECT_EQ(long_job.notes,
              (std::vector<std::string>{"tasked.sby:11: option vcd is not read and was ignored",
                                        "engines: smtbmc boolector replaced by trelvane's ic3",
                                        "tasked.sby: option skip applies to modes bmc and cover: "
                                        "a proof checks every step"}));
    EXPECT_EQ(short_job.skip, 2);
    // The line "skip 2" applies to both tasks, but the proof's value goes back to 0 and the note
    // above tells the user.
    EXPECT_EQ(long_job.skip, 0);

    // A task name as third argument keeps that task's job alone; the empty name above gave all of
    // them.
    const job_read one = read_job_file(tasked_job, "tasked.sby", "long");
    ASSERT_EQ(one.jobs.size(), 1u);
    EXPECT_EQ(one.jobs[0].task, "long");
    EXPECT_EQ(read_job_file(tasked_job, "tasked.sby", "other").error,
              "tasked.sby: no task 'other' (its tasks: short, long)");
}

TEST(JobFile, AColonInsideAScriptOrFileIsNoTaskSelector) {
    // The label c_one in the inline file ends in a colon, just as a selector does. Taken as one,
    // it would cut or drop the line, so inline text has to arrive unchanged. With no [tasks]
    // section there is still one job, whose task name is empty.
    const job_read read = read_job_file("[options]\nmode cover\n[script]\nread -formal a.sv\n"
                                        "[file a.sv]\nmodule a; always @(*) c_one: cover (1);\n"
                                        "endmodule\n",
                                        "plain.sby", "");
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.jobs.size(), 1u);
    EXPECT_EQ(read.jobs[0].task, "");
    EXPECT_EQ(read.jobs[0].mode, job_mode::cover);
    EXPECT_EQ(read.jobs[0].inline_files[0].second,
              "module a; always @(*) c_one: cover (1);\nendmodule\n");
}

TEST(JobFile, ErrorsNameTheLineAndWhatWasExpected) {
    struct error_case {
        const char* text;
        const char* error;
    };
    const std::vector<error_case> cases = {
        {"mode prove\n", "bad.sby:1: expected a section header such as [options], found "
                         "'mode prove'"},
        {"[options]\nmode proof\n", "bad.sby:2: expected mode bmc, prove or cover, found 'proof'"},
        {"[options]\ndepth ten\n",
         "bad.sby:2: expected a whole number of steps after 'depth', found 'ten'"},
        {"[options]\ndepth 0\n",
         "bad.sby:2: expected a whole number of steps after 'depth', found '0'"},
        {"[options]\nexpect pass,maybe\n",
         "bad.sby:2: expected pass, fail, unknown, error or timeout after 'expect', found "
         "'maybe'"},
        {"[options]\nmulticlock on\n",
         "bad.sby:2: expected multiclock off: one clock is read, found 'on'"},
        {"[options]\ntimeout soon\n", "bad.sby:2: expected seconds after 'timeout', found 'soon'"},
        {"[options]\nmode\n", "bad.sby:2: expected one value after option 'mode'"},
        {"[option]\n", "bad.sby:1: expected a section [tasks], [options], [engines], [script], "
                       "[files] or [file NAME], found '[option]'"},
        {"[tasks]\na\n[script]\na:\nread x.v\n[files]\n",
         "bad.sby:4: expected '--' to close the block opened here"},
        {"[script]\n--\n", "bad.sby:2: expected a task block before '--'"},
        {"[files]\na b c\n", "bad.sby:2: expected a file, or a name and a file"},
    };
    for (const error_case& c : cases) {
        const job_read read = read_job_file(c.text, "bad.sby", "");
        EXPECT_EQ(read.error, c.error) << c.text;
        // After an error no job is returned, not even one whose lines were read before it, so a
        // caller cannot run half a job.
        EXPECT_TRUE(read.jobs.empty());
    }
}

// skip and append become steps of the script that gate the formal statements in yosys.
TEST(JobFile, SkipAndAppendFollowTheScript) {
    job_description job;
    job.script = "read -formal top.sv\nprep -top top\n";
    // A job without skip or append adds no step, so its script passes through unchanged.
    EXPECT_EQ(job_script(job), job.script);
    job.skip = 3;
    job.append = 2;
    // The skip step comes before the delay step, and the values 3 and 2 are passed on as they are.
    EXPECT_EQ(job_script(job), job.script + "chformal -assert -cover -skip 3\n"
                                            "chformal -assert -cover -delay 2\n");
}

// A status meets `expect` when it names it; a shard of several that passes meets an
// expected failure, which another shard may hold.
TEST(JobFile, StatusesMeetWhatTheJobExpects) {
    struct status_case {
        std::vector<std::string> expect;
        const char* status;
        // Index and count of the shard: {2, 3} is the second of three, and {1, 1} is the whole
        // job.
        property_shard shard;
        bool met;
    };
    // A pass against an expected failure is met in shard 2 of 3, since another shard may fail, but
    // not in 1 of 1, where no other is left. The allowance goes one way: a failure in shard 2 of 3
    // does not meet an expected pass, nor does a timeout in shard 1 of 2.
    const status_case cases[] = {
        {{"pass"}, "PASS", {1, 1}, true},     {{"pass"}, "FAIL", {1, 1}, false},
        {{"fail"}, "PASS", {1, 1}, false},    {{"fail"}, "PASS", {2, 3}, true},
        {{"pass"}, "FAIL", {2, 3}, false},    {{"pass", "timeout"}, "TIMEOUT", {1, 1}, true},
        {{"pass"}, "TIMEOUT", {1, 2}, false}, {{"error"}, "ERROR", {1, 1}, true},
    };
    for (const status_case& c : cases) {
        job_description job;
        job.expect = c.expect;
        EXPECT_EQ(outcome_expected(job, c.status, c.shard), c.met)
            << c.status << " in shard " << c.shard.index << "/" << c.shard.count;
    }
}

} // namespace
