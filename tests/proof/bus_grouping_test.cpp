// Bits gathered into buses as designs name them: in either order, with gaps, with bits of
// one name among other signals, and names that only look indexed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "proof/bus_grouping.h"

namespace {

using testing::ElementsAreArray;

// Each group as its shown name, then the positions of its bits.
std::vector<std::string> described(const std::vector<signal_group>& groups) {
    std::vector<std::string> lines;
    for (const signal_group& group : groups) {
        std::ostringstream line;
        line << group.shown_name();
        for (std::size_t position : group.bits) {
            line << ' ' << position;
        }
        lines.push_back(line.str());
    }
    return lines;
}

struct grouping_case {
    const char* what;
    std::vector<std::string> names;
    std::vector<std::string> groups;
};

TEST(BusGrouping, GroupsConsecutiveIndicesOfOneName) {
    const std::vector<grouping_case> cases = {
        {"ascending", {"count[0]", "count[1]", "count[2]", "count[3]"}, {"count[3:0] 3 2 1 0"}},
        {"descending", {"q[3]", "q[2]", "q[1]", "q[0]"}, {"q[3:0] 0 1 2 3"}},
        {"shuffled, among other signals",
         {"reset", "s[1]", "t", "s[0]", "s[2]"},
         {"reset", "s[2:0] 4 1 3", "t"}},
        {"a gap splits into runs",
         {"d[0]", "d[1]", "d[3]", "d[4]", "d[6]"},
         {"d[1:0] 1 0", "d[4:3] 3 2", "d[6]"}},
        {"not from zero", {"v[5]", "v[4]", "v[3]"}, {"v[5:3] 0 1 2"}},
        {"a repeated index starts a new run",
         {"r[0]", "r[1]", "r[1]", "r[2]"},
         {"r[1:0] 1 0", "r[2:1] 3 2"}},
        {"one bit stays itself", {"x[0]", "y", "z[7]"}, {"x[0]", "y", "z[7]"}},
        {"negative indices", {"n[-1]", "n[0]", "n[1]"}, {"n[1:-1] 2 1 0"}},
        {"two names, two buses", {"a[0]", "b[0]", "a[1]", "b[1]"}, {"a[1:0] 2 0", "b[1:0] 3 1"}},
        {"the last index of a memory word",
         {"m[1][0]", "m[1][1]", "m[0][0]", "m[0][1]"},
         {"m[1][1:0] 1 0", "m[0][1:0] 3 2"}},
        {"hierarchical and escaped names",
         {"u1.value[0]", "u1.value[1]", "\\a+b[0]", "\\a+b[1]", "$abc$12$n3"},
         {"u1.value[1:0] 1 0", "\\a+b[1:0] 3 2", "$abc$12$n3"}},
        {"indices that are no plain number",
         {"e[01]", "e[1]", "f[]", "f[x]", "[3]", "[4]", "g[2:0]", "g[3]", "h[-0]", "h[1]",
          "k[1234567890]", "k[1234567891]", "w[ 1]", "w[2]"},
         {"e[01] 0", "e[1] 1", "f[] 2", "f[x] 3", "[3] 4", "[4] 5", "g[2:0] 6", "g[3] 7", "h[-0] 8",
          "h[1] 9", "k[1234567890] 10", "k[1234567891] 11", "w[ 1] 12", "w[2] 13"}},
        {"nothing", {}, {}},
    };
    for (const grouping_case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<signal_group> groups = grouped_bits(c.names);
        std::vector<std::string> expected = c.groups;
        // A lone bit is listed with its position, which the table leaves out where obvious.
        for (std::string& line : expected) {
            if (line.find(' ') == std::string::npos) {
                const auto at = std::find(c.names.begin(), c.names.end(), line);
                line += ' ' + std::to_string(at - c.names.begin());
            }
        }
        EXPECT_THAT(described(groups), ElementsAreArray(expected));
        // Every name is in exactly one group, and a bus's bits are named from its range.
        std::vector<int> seen(c.names.size(), 0);
        for (const signal_group& group : groups) {
            for (std::size_t k = 0; k < group.bits.size(); ++k) {
                ++seen[group.bits[k]];
                if (group.bus) {
                    EXPECT_EQ(bit_name(group.name, group.high - static_cast<long>(k)),
                              c.names[group.bits[k]]);
                }
            }
            EXPECT_EQ(group.bus, group.bits.size() > 1);
        }
        EXPECT_EQ(seen, std::vector<int>(c.names.size(), 1));
    }
}

} // namespace
