// JSON string literals: what passes unchanged and what is escaped.
#include "cli/json.h"

#include <gtest/gtest.h>

namespace {

struct json_case {
    std::string text;
    std::string literal;
};

class JsonString : public testing::TestWithParam<json_case> {};

TEST_P(JsonString, IsEscaped) {
    EXPECT_EQ(json_string(GetParam().text), GetParam().literal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonString,
    testing::Values(json_case{"", R"("")"}, json_case{"ns_green", R"("ns_green")"},
                    json_case{"a\"b\\c", R"("a\"b\\c")"},
                    json_case{"line\nend\ttab\rret", R"("line\nend\ttab\rret")"},
                    json_case{std::string("nul\0x", 5), R"("nul\u0000x")"},
                    json_case{"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
                    json_case{"d/e.blif.rst", R"("d/e.blif.rst")"},
                    // valid UTF-8 of two, three and four bytes is copied
                    json_case{"\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},
                    json_case{"\xe2\x82\xac", "\"\xe2\x82\xac\""},
                    json_case{"\xf0\x9f\x9a\xa6", "\"\xf0\x9f\x9a\xa6\""},
                    // a Latin-1 byte, a cut sequence, an overlong form, a surrogate and a
                    // stray continuation byte are escaped byte by byte
                    json_case{"caf\xe9", R"("caf\u00e9")"},
                    json_case{"\xe2\x82", R"("\u00e2\u0082")"},
                    json_case{"\xc0\xaf", R"("\u00c0\u00af")"},
                    json_case{"\xed\xa0\x80", R"("\u00ed\u00a0\u0080")"},
                    json_case{"\x80z", R"("\u0080z")"}));

} // namespace
