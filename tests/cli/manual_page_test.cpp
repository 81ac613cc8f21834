// The manual page of trelvane-check names everything --help offers: each option, check and
// method, so that the two cannot drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/options.h"

namespace {

// The page as a reader sees its words: roff's escaped hyphens become plain ones.
std::string manual_page_text(const std::string& name) {
    std::ifstream in(std::string(TRELVANE_SOURCE_DIR) + "/docs/man/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return std::regex_replace(text.str(), std::regex(R"(\\-)"), "-");
}

// The options at the start of the lines of the usage text: "-o, --output NAME", "--json".
std::set<std::string> help_options() {
    std::set<std::string> options;
    std::istringstream usage(usage_text());
    std::string line;
    const std::regex option(R"(^\s{2,}(-[A-Za-z0-9])?(?:, )?\s*(--[a-z-]+)?)");
    while (std::getline(usage, line)) {
        std::smatch found;
        if (std::regex_search(line, found, option)) {
            for (int part : {1, 2}) {
                if (found[part].matched)
                    options.insert(found[part].str());
            }
        }
    }
    return options;
}

TEST(ManualPage, NamesEveryOptionOfHelp) {
    const std::string page = manual_page_text("trelvane-check.1");
    ASSERT_FALSE(page.empty()) << "no docs/man/trelvane-check.1";
    const std::set<std::string> options = help_options();
    EXPECT_GE(options.size(), 18u) << "the usage text is no longer read right";
    for (const std::string& option : options) {
        const std::regex entry("(^|\\n)\\.(B|BR|BI) [^\\n]*" + option + "\\b");
        EXPECT_TRUE(std::regex_search(page, entry))
            << option << " of --help has no entry in the manual page";
    }
}

TEST(ManualPage, NamesEveryCheckAndMethod) {
    const std::string page = manual_page_text("trelvane-check.1");
    std::vector<std::string> words = {
        "forward", "all", "explore", "ic3", "bmc", "auto", "TRELVANE_MAX_MEMORY"};
    for (int check = 0; check <= static_cast<int>(check_kind::backward_always_false); ++check)
        words.push_back(check_name(static_cast<check_kind>(check)));
    for (const std::string& word : words) {
        EXPECT_NE(usage_text().find(word), std::string::npos) << word << " is not in --help";
        EXPECT_TRUE(std::regex_search(page, std::regex("\\.B " + word + "\\b")))
            << word << " has no entry in the manual page";
    }
}

} // namespace
