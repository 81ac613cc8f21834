// Formatting of one check's result: the readable line, the JSON line and the report
// file name kept under --report-dir.
#include "cli/outcome.h"

#include <gtest/gtest.h>

namespace {

// Only the fields common to every method are filled in. The method, no_value, trace_steps, frames
// and free_start stay as a new check_outcome has them, and rows built with this helper alone
// expect neither output to mention them.
check_outcome outcome(std::string output, check_kind check, bool verified, int findings,
                      long states, double seconds, std::string report) {
    check_outcome o;
    o.output = std::move(output);
    o.check = check;
    o.verified = verified;
    o.findings = findings;
    o.states = states;
    o.seconds = seconds;
    o.report = std::move(report);
    return o;
}

// The count of states is -1 because ic3 does not explore states. The JSON line then says null, and
// the readable line names the method where the findings and states would stand.
check_outcome no_value_outcome() {
    check_outcome o = outcome("o1", check_kind::always_true, false, 1, -1, 0.001, "m.rst");
    o.method = "ic3";
    // This flag adds "no value" after the method in the readable line and "no_value": true after
    // the verdict in the JSON.
    o.no_value = true;
    o.trace_steps = 1;
    return o;
}

// A trace from a model whose registers k and "q[1]" start free: the JSON gives their start.
check_outcome free_start_outcome() {
    check_outcome o = outcome("bad", check_kind::always_false, false, 1, -1, 0.002, "m.rst");
    o.method = "ic3";
    o.trace_steps = 2;
    // The frame count is expected only in the JSON, between trace_steps and free_start; the
    // readable line for this result leaves it out.
    o.frames = 1;
    // Each start value becomes a number under the register's name, in the order given here: true
    // for k is written as 1, false for q[1] as 0.
    o.free_start = {{"k", true}, {"q[1]", false}};
    return o;
}

// One result with the exact text expected from both formatters, so a change in spacing, field
// order or quoting fails the row.
struct format_case {
    check_outcome result;
    // The output name is padded to this width and two spaces follow. With width 8, "safe" gets
    // four spaces of padding plus those two, so the check name starts in the eleventh column.
    std::size_t width;
    std::string line;
    std::string json;
};

class ResultFormat : public testing::TestWithParam<format_case> {};

TEST_P(ResultFormat, ReadableAndJson) {
    // The width matters to the readable line only; the JSON line is made from the result alone.
    EXPECT_EQ(result_line(GetParam().result, GetParam().width), GetParam().line);
    EXPECT_EQ(json_line(GetParam().result), GetParam().json);
}

// Check names are padded to 21 characters, the length of backward-always-false, and verdicts to
// 12, the length of NOT VERIFIED. Times are rounded to three decimals, so 0.0004 s shows as 0.000.
// The JSON texts are raw strings, so a backslash in them is a character of the output: the quote
// in a"b must appear escaped there but plain in the readable line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultFormat,
    testing::Values(
        format_case{outcome("safe", check_kind::always_true, true, 0, 6, 0.0004, "m.blif.rst"), 8,
                    "safe      always-true            VERIFIED      findings 0  states 6  0.000 s",
                    R"({"output": "safe", "check": "always-true", "verified": true, )"
                    R"("findings": 0, "states": 6, "seconds": 0.000, "report": "m.blif.rst"})"},
        format_case{outcome("ns_green", check_kind::exh_exists_false, false, 12, 345, 61.25,
                            "r/ns_green.exh-exists-false.rst"),
                    8,
                    "ns_green  exh-exists-false       NOT VERIFIED  findings 12  states 345  "
                    "61.250 s",
                    R"({"output": "ns_green", "check": "exh-exists-false", "verified": false, )"
                    R"("findings": 12, "states": 345, "seconds": 61.250, )"
                    R"("report": "r/ns_green.exh-exists-false.rst"})"},
        // the backward check counts no states; a name longer than the width is not cut
        format_case{
            outcome("a\"b", check_kind::backward_always_false, false, 0, 0, 1.5, "d\\m.rst"), 1,
            "a\"b  backward-always-false  NOT VERIFIED  findings 0  states -  1.500 s",
            R"({"output": "a\"b", "check": "backward-always-false", "verified": false, )"
            R"("findings": 0, "states": null, "seconds": 1.500, "report": "d\\m.rst"})"},
        // an output without .names block, answered by the proof engine
        format_case{no_value_outcome(), 2,
                    "o1  always-true            NOT VERIFIED  ic3  no value  trace 1 steps  "
                    "0.001 s",
                    R"({"output": "o1", "check": "always-true", "method": "ic3", )"
                    R"("verified": false, "no_value": true, "findings": 1, "states": null, )"
                    R"("trace_steps": 1, "seconds": 0.001, "report": "m.rst"})"},
        // a trace that starts from chosen values of registers that start free
        format_case{free_start_outcome(), 3,
                    "bad  always-false           NOT VERIFIED  ic3  trace 2 steps  0.002 s",
                    R"({"output": "bad", "check": "always-false", "method": "ic3", )"
                    R"("verified": false, "findings": 1, "states": null, "trace_steps": 2, )"
                    R"("frames": 1, "free_start": {"k": 1, "q[1]": 0}, "seconds": 0.002, )"
                    R"("report": "m.rst"})"}));

// The directory, output name and check that go into a report path, and the whole path expected.
struct file_case {
    std::string dir;
    std::string output;
    check_kind check;
    std::string file;
};

class ReportFile : public testing::TestWithParam<file_case> {};

TEST_P(ReportFile, IsNamedAfterOutputAndCheck) {
    EXPECT_EQ(report_file(GetParam().dir, GetParam().output, GetParam().check), GetParam().file);
}

// Letters, digits, underscore, hyphen, dot and @ stay; other bytes become a percent sign and two
// upper-case hex digits, as "/" becomes %2F. Since "%" itself becomes %25, the names a/b and a%2Fb
// end in different files. The name ".." can stay as it is, because the check name and .rst follow
// it and the result is no longer a parent directory. A directory given with or without its final
// slash gets exactly one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFile,
    testing::Values(file_case{"out", "safe", check_kind::always_true, "out/safe.always-true.rst"},
                    file_case{"out/", "G45_po", check_kind::backward_always_false,
                              "out/G45_po.backward-always-false.rst"},
                    file_case{"/tmp/r", "x@1.y-z", check_kind::exists_false,
                              "/tmp/r/x@1.y-z.exists-false.rst"},
                    // separators, the escape character itself and other bytes are escaped, so that
                    // different names never share a file
                    file_case{"r", "a/b", check_kind::exists_true, "r/a%2Fb.exists-true.rst"},
                    file_case{"r", "a%2Fb", check_kind::exists_true, "r/a%252Fb.exists-true.rst"},
                    file_case{"r", "..", check_kind::always_false, "r/...always-false.rst"},
                    file_case{"r", "a[0] \xe9", check_kind::exh_exists_true,
                              "r/a%5B0%5D%20%E9.exh-exists-true.rst"}));

} // namespace
