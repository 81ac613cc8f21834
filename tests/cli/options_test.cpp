// Parsing of the batch command's arguments: accepted forms, defaults, and the exact
// messages of every refusal.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Feeds argument lists to parse_options and compares what comes back, either field by field or by
// the error text. Two tables drive parameterized tests: an accepted row must parse with an empty
// error and fill the record with the row's values, while a refused row must give exactly its
// message. The plain tests between them cover the dash-dash separator, help and version, and the
// numeric options. Checks are compared by name and in order, so a row fixes the sequence in which
// they are listed as well as the set.
struct accepted_case {
    std::vector<std::string> arguments;
    std::vector<std::string> outputs;
    std::vector<std::string> checks;
    std::string report_dir;
    bool json;
    bool verbose;
};

// Keeps order and repeats as they are, so comparing the result also shows whether the parser
// dropped duplicates and in what order it placed the checks.
std::vector<std::string> names(const std::vector<check_kind>& checks) {
    std::vector<std::string> result;
    for (check_kind check : checks) {
        result.push_back(check_name(check));
    }
    return result;
}

// Both the default when no -c is given and what "-c forward" expands to. The order counts, because
// vectors are compared element by element.
const std::vector<std::string> forward = {"always-true", "always-false", "exists-true",
                                          "exists-false"};
// "-c all" must give this exact order, and naming always-true again after it must change nothing.
const std::vector<std::string> all = {"always-true",          "always-false",    "exists-true",
                                      "exists-false",         "exh-exists-true", "exh-exists-false",
                                      "backward-always-false"};

class AcceptedOptions : public testing::TestWithParam<accepted_case> {};

TEST_P(AcceptedOptions, FillTheRecord) {
    const accepted_case& c = GetParam();
    parsed_options parsed = parse_options(c.arguments);
    // Stops the case at an unexpected refusal, so the message is shown instead of a run of field
    // mismatches.
    ASSERT_EQ(parsed.error, "");
    // The record has no field for the model, so every row in the table has to name m.blif.
    EXPECT_EQ(parsed.options.model, "m.blif");
    EXPECT_EQ(parsed.options.outputs, c.outputs);
    EXPECT_EQ(names(parsed.options.checks), c.checks);
    EXPECT_EQ(parsed.options.report_dir, c.report_dir);
    EXPECT_EQ(parsed.options.json, c.json);
    EXPECT_EQ(parsed.options.verbose, c.verbose);
    EXPECT_FALSE(parsed.options.help);
    EXPECT_FALSE(parsed.options.version);
}

// Values may be separate, joined with "=", or attached to a short letter, as in "-oz". A repeated
// output is kept once, at its first place, and a repeated report folder takes the last value, here
// b. Any -c replaces the default checks. Expansion adds only what is still absent: "-c exists-true
// -c forward" keeps exists-true in front, then appends always-true, always-false and exists-false.
INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedOptions,
    testing::Values(
        accepted_case{{"m.blif"}, {}, forward, "", false, false},
        accepted_case{
            {"-o", "y", "m.blif", "--output", "z"}, {"y", "z"}, forward, "", false, false},
        accepted_case{{"--output=y", "-oz", "m.blif"}, {"y", "z"}, forward, "", false, false},
        accepted_case{{"-o", "y", "-o", "y", "m.blif"}, {"y"}, forward, "", false, false},
        accepted_case{{"-c", "exists-false", "m.blif"}, {}, {"exists-false"}, "", false, false},
        accepted_case{{"--check=backward-always-false", "-cexh-exists-true", "m.blif"},
                      {},
                      {"backward-always-false", "exh-exists-true"},
                      "",
                      false,
                      false},
        accepted_case{{"-c", "exists-true", "-c", "forward", "m.blif"},
                      {},
                      {"exists-true", "always-true", "always-false", "exists-false"},
                      "",
                      false,
                      false},
        accepted_case{{"-c", "all", "-c", "always-true", "m.blif"}, {}, all, "", false, false},
        accepted_case{
            {"--report-dir", "out", "--json", "-q", "m.blif"}, {}, forward, "out", true, false},
        accepted_case{{"--report-dir=a", "--report-dir=b", "--verbose", "m.blif"},
                      {},
                      forward,
                      "b",
                      false,
                      true},
        // the last of --verbose and --quiet wins
        accepted_case{{"--verbose", "-q", "m.blif"}, {}, forward, "", false, false},
        // a value may begin with a dash, and "--" ends the options
        accepted_case{{"-o", "-x", "--", "m.blif"}, {"-x"}, forward, "", false, false}));

// Without the separator a leading dash marks an option, and an unknown one is refused. After it,
// the argument is taken as the model with its dash intact.
TEST(Options, DashDashLetsAModelBeginWithADash) {
    parsed_options parsed = parse_options({"--", "-m.blif"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.model, "-m.blif");
}

// An empty argument list is refused with "no model given", so these flags have to suppress that
// error.
TEST(Options, HelpAndVersionNeedNoModel) {
    EXPECT_TRUE(parse_options({"-h"}).options.help);
    EXPECT_TRUE(parse_options({"--help"}).options.help);
    EXPECT_TRUE(parse_options({"--version"}).options.version);
    EXPECT_EQ(parse_options({"--version"}).error, "");
    // The whole text is compared, final newline included, so a new version number has to be
    // changed here too.
    EXPECT_EQ(version_text(), "trelvane-check 0.3.0\n");
}

TEST(Options, LimitsAndWorkers) {
    const cli_options defaults = parse_options({"m.blif"}).options;
    // An unset ceiling is distinct from a ceiling of 0: the first leaves the optional empty, the
    // second, checked below with --max-memory=0, stores the value 0.
    EXPECT_FALSE(defaults.max_memory.has_value());
    EXPECT_EQ(defaults.max_cases, 1023u);
    EXPECT_EQ(defaults.timeout, 0.0);
    EXPECT_EQ(defaults.jobs, 1);

    const parsed_options parsed = parse_options(
        {"--max-memory", "1.5G", "--max-cases=0", "--timeout", "2.5", "-j2", "m.blif"});
    ASSERT_EQ(parsed.error, "");
    // 1.5G is 1.5 * 2^30 bytes, which is 3 * 2^29 or 1,610,612,736. Writing it as a shift keeps
    // the expected value an exact integer although the argument has a fraction.
    EXPECT_EQ(parsed.options.max_memory, std::uint64_t{3} << 29);
    // Zero is a valid value here, not a missing one; the refusal text for this option describes it
    // as no limit.
    EXPECT_EQ(parsed.options.max_cases, 0u);
    EXPECT_EQ(parsed.options.timeout, 2.5);
    EXPECT_EQ(parsed.options.jobs, 2);
    EXPECT_EQ(parse_options({"--max-memory=0", "m.blif"}).options.max_memory, 0u);
    // K stands for 1024, so 640K is 655,360 bytes.
    EXPECT_EQ(parse_options({"--max-memory=640K", "m.blif"}).options.max_memory, 640u * 1024);

    // One shard out of one is the whole job, and it satisfies the rule 1 <= K <= N that the
    // refusals state.
    EXPECT_EQ(defaults.shard, 1);
    EXPECT_EQ(defaults.shards, 1);
    const cli_options sharded =
        parse_options({"--shard", "3/4", "--task", "prove", "j.sby"}).options;
    EXPECT_EQ(sharded.shard, 3);
    EXPECT_EQ(sharded.shards, 4);
    EXPECT_EQ(sharded.task, "prove");
}

// The error is the complete message as the parser returns it, compared for equality, so a change
// of wording or punctuation in the parser has to be repeated here.
struct refused_case {
    std::vector<std::string> arguments;
    std::string error;
};

class RefusedOptions : public testing::TestWithParam<refused_case> {};

TEST_P(RefusedOptions, GiveTheirMessage) {
    EXPECT_EQ(parse_options(GetParam().arguments).error, GetParam().error);
}

// An unknown long option is quoted without its value, so "--frobnicate=1" is reported as
// '--frobnicate'. Short flags cannot be bundled ("-qh") and long names cannot be shortened
// ("--out"). A value that begins with a dash is still taken as the value and then judged:
// "--timeout -1" is an invalid time, not an unknown option. An empty value, as in "--check=", is
// refused as an unknown name. The shard rows cover K below 1, K above N, and a missing slash.
INSTANTIATE_TEST_SUITE_P(
    Messages, RefusedOptions,
    testing::Values(
        refused_case{{}, "no model given"}, refused_case{{"-q"}, "no model given"},
        refused_case{{"a.blif", "b.blif"}, "one model at a time ('a.blif' and 'b.blif' given)"},
        refused_case{{"--frobnicate", "m.blif"}, "unknown option '--frobnicate'"},
        refused_case{{"--frobnicate=1", "m.blif"}, "unknown option '--frobnicate'"},
        refused_case{{"-x", "m.blif"}, "unknown option '-x'"},
        refused_case{{"-qh", "m.blif"}, "unknown option '-qh'"},
        refused_case{{"--out", "y", "m.blif"}, "unknown option '--out'"},
        refused_case{{"m.blif", "-o"}, "option '-o' needs a value"},
        refused_case{{"m.blif", "--report-dir"}, "option '--report-dir' needs a value"},
        refused_case{{"--json=yes", "m.blif"}, "option '--json' takes no value"},
        refused_case{{"-c", "always", "m.blif"},
                     "unknown check 'always' (expected always-true, always-false, "
                     "exists-true, exists-false, exh-exists-true, exh-exists-false, "
                     "backward-always-false, forward or all)"},
        refused_case{{"--max-memory", "12Q", "m.blif"},
                     "invalid size '12Q' for --max-memory (expected a number with K, M or G, "
                     "such as 512M or 1.5G; 0 for no ceiling)"},
        refused_case{{"--max-memory=-1G", "m.blif"},
                     "invalid size '-1G' for --max-memory (expected a number with K, M or G, "
                     "such as 512M or 1.5G; 0 for no ceiling)"},
        refused_case{{"--timeout", "-1", "m.blif"},
                     "invalid time '-1' for --timeout (expected seconds, such as 30 or 2.5; 0 "
                     "for none)"},
        refused_case{{"--timeout=1e3", "m.blif"},
                     "invalid time '1e3' for --timeout (expected seconds, such as 30 or 2.5; 0 "
                     "for none)"},
        refused_case{{"--jobs", "0", "m.blif"},
                     "invalid number '0' for --jobs (expected a whole number of worker "
                     "processes from 1 to 1024)"},
        refused_case{{"--max-cases", "x", "m.blif"},
                     "invalid number 'x' for --max-cases (expected a whole number of cases; 0 "
                     "for no limit)"},
        refused_case{{"--shard", "0/2", "m.blif"},
                     "invalid shard '0/2' (expected K/N with 1 <= K <= N, such as 2/4)"},
        refused_case{{"--shard=3/2", "m.blif"},
                     "invalid shard '3/2' (expected K/N with 1 <= K <= N, such as 2/4)"},
        refused_case{{"--shard", "2", "m.blif"},
                     "invalid shard '2' (expected K/N with 1 <= K <= N, such as 2/4)"},
        refused_case{{"--check=", "m.blif"},
                     "unknown check '' (expected always-true, always-false, exists-true, "
                     "exists-false, exh-exists-true, exh-exists-false, "
                     "backward-always-false, forward or all)"}));

} // namespace
