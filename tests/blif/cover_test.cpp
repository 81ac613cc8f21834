// Covers of `.names` blocks turned into the functions of their outputs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "automaton/automaton.h"
#include "base/process.h"
#include "bdd/bdd.h"
#include "blif/cover.h"
#include "load_fixture.h"

namespace {

using expected_function = std::function<bdd(bddpp_manager& m, const bdd& a, const bdd& b)>;

// The block is spliced between a fixed header and `.end`, so it must end with a line feed of its
// own. The expected function is a callable rather than a ready bdd because the manager it is built
// in exists only once the model has been loaded.
struct cover_case {
    const char* name;
    std::string block; // defines y over the inputs a and b
    expected_function expected;
    // Text expected between the two progress lines; left empty, it makes the case assert that the
    // load prints no warning.
    std::string warning = "";
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of a dump of the struct's bytes.
void PrintTo(const cover_case& c, std::ostream* out) {
    *out << c.name;
}

bdd both(bddpp_manager& m, const bdd& a, const bdd& b) {
    return m.Bdd_and(a, b);
}

bdd equal(bddpp_manager& m, const bdd& a, const bdd& b) {
    return m.Bdd_or(m.Bdd_and(a, b), m.Bdd_and(m.Bdd_not(a), m.Bdd_not(b)));
}

// ON rows are ORed together and OFF rows give the complement of their OR. In the mixed case `1- 1`
// gives a and `11 0` gives a AND b, so the result is a AND NOT (a AND b), which is a AND NOT b.
// The short row `1 1` spends both values on the inputs and still counts as ON. With `c.d` read as
// two names, row `011 1` needs c and d at 1; both are false, so the row vanishes and only a is
// left.
const cover_case cover_table[] = {
    {"on_rows", ".names a b y\n11 1\n00 1\n", equal},
    {"off_rows", ".names a b y\n11 0\n00 0\n",
     [](bddpp_manager& m, const bdd& a, const bdd& b) { return m.Bdd_not(equal(m, a, b)); }},
    {"single_off_row", ".names a y\n1 0\n",
     [](bddpp_manager& m, const bdd& a, const bdd&) { return m.Bdd_not(a); }},
    {"dont_care_column", ".names a b y\n1- 1\n",
     [](bddpp_manager&, const bdd& a, const bdd&) { return a; }},
    {"constant_one", ".names y\n1\n",
     [](bddpp_manager& m, const bdd&, const bdd&) { return m.Bdd_one(); }},
    {"constant_zero_row", ".names y\n0\n",
     [](bddpp_manager& m, const bdd&, const bdd&) { return m.Bdd_zero(); }},
    {"no_rows", ".names y\n",
     [](bddpp_manager& m, const bdd&, const bdd&) { return m.Bdd_zero(); }},
    {"no_rows_with_inputs", ".names a b y\n",
     [](bddpp_manager& m, const bdd&, const bdd&) { return m.Bdd_zero(); }},
    {"short_row_has_no_output_value", ".names a b y\n1 1\n", both},
    {"row_with_blanks", ".names a b y\n1 1 1\n", both},
    {"row_without_blanks", ".names a b y\n111\n", both},
    {"output_dont_care_is_on", ".names a b y\n11 -\n", both},
    // `c.d` is one name for the pre-parse but c and d for the grammar: neither is a variable.
    {"undeclared_input_is_false", ".names a c.d y\n1-- 1\n011 1\n",
     [](bddpp_manager&, const bdd& a, const bdd&) { return a; }},
    {"later_block_replaces_earlier", ".names a y\n1 1\n.names b y\n1 1\n",
     [](bddpp_manager&, const bdd&, const bdd& b) { return b; }},
    {"mixed_rows_on_and_not_off", ".names a b y\n1- 1\n11 0\n",
     [](bddpp_manager& m, const bdd& a, const bdd& b) { return m.Bdd_and(a, m.Bdd_not(b)); },
     "warning: the cover of y mixes rows with output 0 and 1; it is read as ON rows AND NOT "
     "OFF rows\n"},
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class covers : public blif_load_fixture, public testing::WithParamInterface<cover_case> {};

TEST_P(covers, function_of_the_output) {
    const cover_case& c = GetParam();
    const blif_load_result result =
        load(".model m\n.inputs a b\n.outputs y\n" + c.block + ".end\n");
    // A failed load must stop the test here, because the lines below dereference the automaton.
    ASSERT_TRUE(result.loaded) << diagnostics;
    EXPECT_EQ(diagnostics, preparsing + c.warning + terminated);
    bddpp_manager& m = *result.automaton->manager_associe();
    // Both sides are built in the loaded model's manager, so == compares functions over the same
    // variables. The header declares a and b for all cases, which lets the lookup work even when
    // the block uses neither.
    const bdd expected = c.expected(m, m.Bdd_var_by_name("a"), m.Bdd_var_by_name("b"));
    EXPECT_TRUE(result.automaton->bdd_exp_ident_associe("y") == expected);
}

INSTANTIATE_TEST_SUITE_P(blif_cover, covers, testing::ValuesIn(cover_table),
                         [](const auto& info) { return std::string(info.param.name); });

// Two hazards of keeping a caller's list: z, pushed after the call, must not show up, and passing
// the object its own list must neither empty it nor double it.
TEST(blif_cover, names_are_copied_and_kept_when_given_back) {
    class_equation_blif equation;
    std::list<std::string> names = {"a", "y"};
    equation.add_vars(names);
    names.push_back("z");
    equation.add_vars(equation.my_vars());
    EXPECT_EQ(equation.my_vars(), (std::list<std::string>{"a", "y"}));
}

struct process_ended {
    int status;
};

// A fuzzer survives the end of the process by unwinding from the end hook; the cover being
// converted and the half-built model must then be released (the sanitizer build checks).
using blif_cover_unwinding = blif_load_fixture;

// The first block is valid, so part of the model exists when the second one fails: `111 1` brings
// four values for the three names a, b and y.
TEST_F(blif_cover_unwinding, end_hook_that_unwinds_releases_the_model) {
    const process_end_hook previous =
        set_process_end_hook([](int status) { throw process_ended{status}; });
    try {
        load(".model m\n.inputs a b\n.outputs y\n.names a y\n1 1\n.names a b y\n111 1\n.end\n");
        ADD_FAILURE() << "the long row did not end the load";
    } catch (const process_ended& end) {
        EXPECT_EQ(end.status, 1);
    }
    // The throw left load() after it had started the capture but before it fetched the text.
    // Fetching it here ends the capture, which GoogleTest requires before another one can start.
    diagnostics = testing::internal::GetCapturedStderr();
    set_process_end_hook(previous);
    EXPECT_EQ(diagnostics, preparsing + "error in blif definition about y variable\n");
}

using blif_cover_death = blif_load_fixture;

// The loader is called directly, not through load(), because the death test matches the child's
// standard error itself and a capture inside the child would hide the message.
TEST_F(blif_cover_death, row_longer_than_the_names) {
    const std::string model = write_model_file(
        "long_row.blif", ".model m\n.inputs a b\n.outputs y\n.names a b y\n111 1\n.end\n");
    EXPECT_EXIT(load_blif_model(model), testing::ExitedWithCode(1),
                exactly(preparsing + "error in blif definition about y variable\n"));
}

// The scanner swallows the line feed together with the comment, so the rows arrive as the single
// row 1 1 1 0 0 1: six values for three names.
TEST_F(blif_cover_death, comment_joins_two_rows) {
    const std::string model = write_model_file(
        "joined_rows.blif",
        ".model m\n.inputs a b\n.outputs y\n.names a b y\n11 1 # note\n00 1\n.end\n");
    EXPECT_EXIT(load_blif_model(model), testing::ExitedWithCode(1),
                exactly(preparsing + "error in blif definition about y variable\n"));
}

} // namespace
