// The word scan that collects a model's declarations before its logic is parsed.
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>

#include "blif/preparse_scan.h"
#include "load_fixture.h"

namespace {

// Accepts both the sets and the lists of the scan; names are separated by one blank, and an empty
// group gives an empty string.
template <class names> std::string joined(const names& group) {
    std::string text;
    for (const std::string& name : group)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// The scan's collections as one line: inputs, outputs, registers, latch inputs and locals
// (sets), then the register list and the latch-input list.
std::string summary(const blif_declaration_scan& scan) {
    // Sets print sorted and without duplicates, lists in file order with repeats. Two latches onto
    // q therefore show as reg{q} but regs[q q], which is how a repeated register stays visible.
    return "in{" + joined(scan.inputs) + "} out{" + joined(scan.outputs) + "} reg{" +
           joined(scan.registers) + "} next{" + joined(scan.latch_inputs) + "} local{" +
           joined(scan.locals) + "} regs[" + joined(scan.register_list) + "] nexts[" +
           joined(scan.latch_input_list) + "]";
}

// The summary is compared as one string, so a name that lands in the wrong group fails the case
// even when the right group is correct too.
struct scan_case {
    const char* name;
    std::string text;
    std::string summary;
    std::string diagnostics;
};

void PrintTo(const scan_case& c, std::ostream* out) {
    *out << c.name;
}

class scan_cases : public testing::TestWithParam<scan_case> {};

TEST_P(scan_cases, collections_and_diagnostics) {
    const scan_case& c = GetParam();
    // The case name doubles as the file name, so it has to be unique in the table and usable in a
    // path.
    const std::string path = write_model_file(std::string(c.name) + ".blif", c.text);
    testing::internal::CaptureStderr();
    const blif_declaration_scan scan = scan_declarations(path.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.diagnostics);
    EXPECT_EQ(summary(scan), c.summary);
    // The two lists run in parallel: entry i of one belongs to the same latch as entry i of the
    // other. This must hold even for a `.latch` line cut off by the end of the file, where n fills
    // both places.
    EXPECT_EQ(scan.register_list.size(), scan.latch_input_list.size());
}

// Defined ahead of the table because namespace-scope objects in one source file are initialized
// from top to bottom, and the table copies this string.
const std::string nothing = "in{} out{} reg{} next{} local{} regs[] nexts[]";

// The scan splits at white space and knows no comments, so `# clock` adds two inputs. The word
// after `.model m` decides a lot: once `.outputs` has come first, a later `.inputs` is collected
// as an output name. In `.latch d q re clk 0` the first two names form the latch, `re` is skipped
// as if it were the initial value, and clk falls through to the locals. Cover rows made of 0, 1
// and - are ignored, but the z in `z 1` counts as a local. Two words after `.end` come with two
// more progress lines.
const scan_case scan_table[] = {
    {"plain", ".model m\n.inputs a b\n.outputs c\n.names a b c\n11 1\n.end\n",
     "in{a b} out{c} reg{} next{} local{} regs[] nexts[]", preparsing},
    {"no_line_break_after_end", ".model m\n.inputs a b\n.outputs c\n.names a b c\n11 1\n.end",
     "in{a b} out{c} reg{} next{} local{} regs[] nexts[]", ""},
    {"words_after_end", ".model m\n.end\n.model n\n", nothing,
     preparsing + preparsing + preparsing},
    {"backslash_dropped", ".model m\n.inputs a \\\nb c\n.end\n",
     "in{a b c} out{} reg{} next{} local{} regs[] nexts[]", preparsing},
    {"second_backslash_kept", ".model m\n.inputs \\ \\ a\n.end\n",
     "in{\\ a} out{} reg{} next{} local{} regs[] nexts[]", preparsing},
    {"latch_and_cover", ".model m\n.inputs a\n.latch n q 0\n.names a q n\n1- 1\n.end\n",
     "in{a} out{} reg{q} next{n} local{n} regs[q] nexts[n]", preparsing},
    {"repeated_register", ".model m\n.latch n q 0\n.latch p q 1\n.end\n",
     "in{} out{} reg{q} next{n p} local{} regs[q q] nexts[n p]", preparsing},
    {"comment_words_are_names", ".model m\n.inputs a # clock\n.end\n",
     "in{# a clock} out{} reg{} next{} local{} regs[] nexts[]", preparsing},
    {"cover_rows_are_no_names", ".model m\n.names a y\n1-0 1\n-1 1\nz 1\n.end\n",
     "in{} out{} reg{} next{} local{a y z} regs[] nexts[]", preparsing},
    {"five_word_latch", ".model m\n.latch d q re clk 0\n.end\n",
     "in{} out{} reg{q} next{d} local{clk} regs[q] nexts[d]", preparsing},
    {"no_model_word", ".inputs a\n.names a y\n1 1\n.end\n", nothing, ""},
    {"empty_file", "", nothing, ""},
    {"blank_only", " \n\t\r\n", nothing, ""},
    {"inputs_only_after_model", ".model m\n.outputs y\n.inputs a\n.end\n",
     "in{} out{.inputs a y} reg{} next{} local{} regs[] nexts[]", preparsing},
    {"declared_names_are_no_locals", ".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.end\n",
     "in{a} out{y} reg{} next{} local{} regs[] nexts[]", preparsing},
    {"latch_at_end_of_file", ".model m\n.latch n",
     "in{} out{} reg{n} next{n} local{} regs[n] nexts[n]", ""},
    {"crlf_lines", ".model m\r\n.inputs a\r\n.outputs y\r\n.end\r\n",
     "in{a} out{y} reg{} next{} local{} regs[] nexts[]", preparsing},
    {"nul_byte_inside_word", std::string(".model m\n.inputs a\0b\n.end\n", 26),
     std::string("in{a\0b} out{} reg{} next{} local{} regs[] nexts[]", 49), preparsing},
};

INSTANTIATE_TEST_SUITE_P(blif_preparse_scan, scan_cases, testing::ValuesIn(scan_table),
                         [](const auto& info) { return std::string(info.param.name); });

// The scan reports nothing and returns empty collections, exactly as for an empty file. Telling
// the user about a missing file is left to the loader, which answers "file not found!".
TEST(blif_preparse_scan, unreadable_file_counts_as_ended) {
    testing::internal::CaptureStderr();
    const blif_declaration_scan scan = scan_declarations("no such folder/model.blif");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(summary(scan), nothing);
}

TEST(blif_preparse_scan, very_long_name) {
    const std::string name(200000, 'x');
    const std::string path =
        write_model_file("long_name.blif", ".model m\n.inputs " + name + "\n.end\n");
    testing::internal::CaptureStderr();
    const blif_declaration_scan scan = scan_declarations(path.c_str());
    // The text is not checked, but fetching it ends the capture and gives standard error back to
    // the tests that follow.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(scan.inputs, std::set<std::string>{name});
}

} // namespace
