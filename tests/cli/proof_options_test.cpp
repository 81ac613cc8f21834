// The options of the proof engine's methods: --method, --depth, --vcd, and how `all` and
// the exhaustive checks fit a method.
#include "cli/options.h"

#include <gtest/gtest.h>

namespace {

// Checks how parse_options handles the options of the proof methods, and how the chosen method
// changes the meaning of the check list. Each test parses fresh arguments and reads either the
// options or the error. The checks are turned into names in their parsed order, so the comparisons
// cover order and repeats too.
std::vector<std::string> names(const std::vector<check_kind>& checks) {
    std::vector<std::string> result;
    for (check_kind check : checks) {
        result.push_back(check_name(check));
    }
    return result;
}

TEST(ProofOptions, MethodDepthAndWaveformFolder) {
    parsed_options plain = parse_options({"m.blif"});
    EXPECT_EQ(plain.options.method, check_method::explore);
    EXPECT_EQ(plain.options.depth, 50);
    // An empty folder name means that no waveforms were asked for.
    EXPECT_EQ(plain.options.vcd_dir, "");

    parsed_options bmc = parse_options({"--method", "bmc", "--depth=7", "--vcd", "w", "m.blif"});
    ASSERT_EQ(bmc.error, "");
    EXPECT_EQ(bmc.options.method, check_method::bmc);
    EXPECT_EQ(bmc.options.depth, 7);
    EXPECT_EQ(bmc.options.vcd_dir, "w");
    EXPECT_EQ(parse_options({"--method=ic3", "m.blif"}).options.method, check_method::ic3);
}

TEST(ProofOptions, AllMeansTheFiveChecksTheEngineAnswers) {
    // "all" stands before --method here, so it can be expanded only once the method is known. The
    // two exhaustive checks are then left out without an error.
    parsed_options parsed = parse_options({"-c", "all", "--method", "ic3", "m.blif"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(names(parsed.options.checks),
              (std::vector<std::string>{"always-true", "always-false", "exists-true",
                                        "exists-false", "backward-always-false"}));
    // With no -c the default stays the four forward checks; backward-always-false has to be asked
    // for.
    EXPECT_EQ(
        names(parse_options({"--method", "bmc", "m.blif"}).options.checks),
        (std::vector<std::string>{"always-true", "always-false", "exists-true", "exists-false"}));
}

TEST(ProofOptions, Refusals) {
    // A depth must be plain digits above zero, so "1e3" is refused. --vcd alone fails because the
    // default method is explore. In the last row "all" would have dropped the exhaustive checks,
    // but one is also named explicitly, and that is refused.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--method", "pdr", "m.blif"},
         "unknown method 'pdr' (expected explore, ic3, bmc, kind or auto)"},
        {{"--depth", "0", "m.blif"}, "--depth needs a positive number of steps ('0' given)"},
        {{"--depth", "-3", "m.blif"}, "--depth needs a positive number of steps ('-3' given)"},
        {{"--depth", "1e3", "m.blif"}, "--depth needs a positive number of steps ('1e3' given)"},
        {{"--vcd", "w", "m.blif"}, "--vcd writes the traces of --method ic3, bmc, kind or auto"},
        {{"--method", "ic3", "-c", "exh-exists-true", "m.blif"},
         "check 'exh-exists-true' follows every path one state at a time and cannot run with "
         "--method ic3 (use --method explore)"},
        {{"-c", "exh-exists-false", "-c", "all", "--method", "bmc", "m.blif"},
         "check 'exh-exists-false' follows every path one state at a time and cannot run with "
         "--method bmc (use --method explore)"},
    };
    for (const auto& [arguments, error] : cases) {
        EXPECT_EQ(parse_options(arguments).error, error);
    }
}

} // namespace
