// Role assignment: names that serve two roles get an internal variable and a buffer.
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>
#include <vector>

#include "blif/signal_roles.h"

namespace {

using names = std::set<std::string>;
using name_list = std::list<std::string>;

// A scan of `.latch` lines given as (next-state, register) pairs, with the other groups.
blif_declaration_scan scan_of(const std::vector<std::pair<std::string, std::string>>& latches,
                              names inputs, names outputs, names locals) {
    blif_declaration_scan scan;
    // The sets are taken by value, so a test can pass brace lists and their contents are moved on
    // instead of copied.
    scan.inputs = std::move(inputs);
    scan.outputs = std::move(outputs);
    scan.locals = std::move(locals);
    for (const auto& [next, reg] : latches) {
        // Both ends of a latch go into a set-like group and into a list. The lists keep latch
        // order and repeats: {n, p}, {n, q} gives latch_input_list n, n.
        scan.latch_inputs.insert(next);
        scan.latch_input_list.push_back(next);
        scan.registers.insert(reg);
        scan.register_list.push_back(reg);
    }
    return scan;
}

// Flattens each buffer to "target = source" in the order of roles.buffers, so comparing the result
// also checks the order in which the buffers are emitted.
std::vector<std::string> buffers_of(const model_signal_roles& roles) {
    std::vector<std::string> text;
    for (const buffer_equation& buffer : roles.buffers)
        text.push_back(buffer.target + " = " + buffer.source);
    return text;
}

// Expected results for one scan. The two lists follow latch order, position by position, while
// locals is a set and has no order. Expected inputs and outputs have no field because they must
// equal those of the scan.
struct roles_case {
    const char* name;
    blif_declaration_scan scan;
    name_list register_vars, next_state_vars;
    names locals;
    std::vector<std::string> buffers;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in failures,
// not the raw bytes of the struct.
void PrintTo(const roles_case& c, std::ostream* out) {
    *out << c.name;
}

class roles_cases : public testing::TestWithParam<roles_case> {};

TEST_P(roles_cases, layout_and_buffers) {
    const roles_case& c = GetParam();
    const model_signal_roles roles = assign_signal_roles(c.scan);
    EXPECT_EQ(roles.refusal, "");
    EXPECT_EQ(roles.register_vars, c.register_vars);
    EXPECT_EQ(roles.next_state_vars, c.next_state_vars);
    // Splitting a name must not alter the interface of the model: an input or output keeps its
    // BLIF name, and the invented variable takes the suffixed one.
    EXPECT_EQ(roles.inputs, c.scan.inputs);
    EXPECT_EQ(roles.outputs, c.scan.outputs);
    // Locals lose the names that became register or next-state variables, so {n, q, t} shrinks to
    // {t} in distinct_names. They can also gain one: in undefined_signal_two_latches, n is in no
    // group of the scan and ends up local.
    EXPECT_EQ(roles.locals, c.locals);
    EXPECT_EQ(buffers_of(roles), c.buffers);
}

// A next-state name is used directly only if it has no other role and feeds one latch; otherwise
// the latch gets "<register> (next)" and a buffer. In the last case q1 is an output, a register
// and the input of q2. Its register becomes "q1 (register)", and the buffers come latch by latch,
// with the register buffer of q1 before its next-state buffer.
const roles_case roles_table[] = {
    {"distinct_names",
     scan_of({{"n", "q"}}, {"a"}, {"y"}, {"n", "q", "t"}),
     {"q"},
     {"n"},
     {"t"},
     {}},
    {"shift_register",
     scan_of({{"d", "q1"}, {"q1", "q2"}}, {"d"}, {"y"}, {"q2"}),
     {"q1", "q2"},
     {"q1 (next)", "q2 (next)"},
     {},
     {"q1 (next) = d", "q2 (next) = q1"}},
    {"registered_output",
     scan_of({{"n", "q"}}, {"a"}, {"q"}, {"n"}),
     {"q (register)"},
     {"n"},
     {},
     {"q = q (register)"}},
    {"latched_input",
     scan_of({{"a", "q"}}, {"a"}, {"y"}, {"q"}),
     {"q"},
     {"q (next)"},
     {},
     {"q (next) = a"}},
    {"one_signal_two_latches",
     scan_of({{"n", "p"}, {"n", "q"}}, {"a"}, {}, {"n", "p"}),
     {"p", "q"},
     {"p (next)", "q (next)"},
     {"n"},
     {"p (next) = n", "q (next) = n"}},
    {"undefined_signal_two_latches",
     scan_of({{"n", "p"}, {"n", "q"}}, {}, {}, {}),
     {"p", "q"},
     {"p (next)", "q (next)"},
     {"n"},
     {"p (next) = n", "q (next) = n"}},
    {"next_state_is_output",
     scan_of({{"y", "q"}}, {"a"}, {"y"}, {}),
     {"q"},
     {"q (next)"},
     {},
     {"q (next) = y"}},
    {"register_fed_by_itself",
     scan_of({{"q", "q"}}, {}, {}, {}),
     {"q"},
     {"q (next)"},
     {},
     {"q (next) = q"}},
    {"registered_output_in_shift_register",
     scan_of({{"q1", "q2"}, {"d", "q1"}}, {"d"}, {"q1"}, {}),
     {"q2", "q1 (register)"},
     {"q2 (next)", "q1 (next)"},
     {},
     {"q2 (next) = q1", "q1 = q1 (register)", "q1 (next) = d"}},
};

// The lambda turns the case name into the test name, so names in the table must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(blif_signal_roles, roles_cases, testing::ValuesIn(roles_table),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(blif_signal_roles, register_variable_map_uses_the_internal_name) {
    const model_signal_roles roles =
        assign_signal_roles(scan_of({{"n", "q"}, {"m", "r"}}, {}, {"q"}, {"n", "m"}));
    // The map is keyed by the BLIF name. Here q is an output as well as a register, so it maps to
    // the suffixed variable, while r has one role and maps to itself. A missing key makes at()
    // throw, which fails the test.
    EXPECT_EQ(roles.register_variable.at("q"), "q (register)");
    EXPECT_EQ(roles.register_variable.at("r"), "r");
}

TEST(blif_signal_roles, refusals_name_the_signal) {
    struct refusal_case {
        blif_declaration_scan scan;
        std::string message;
    };
    const refusal_case cases[] = {
        {scan_of({{"n", "q"}, {"m", "q"}}, {}, {}, {}),
         "PARSING ERROR: register q is on more than one .latch line !"},
        {scan_of({{"n", "a"}}, {"a"}, {}, {}), "PARSING ERROR: register a is also an input !"},
    };
    for (const refusal_case& c : cases) {
        const model_signal_roles roles = assign_signal_roles(c.scan);
        EXPECT_EQ(roles.refusal, c.message);
        // A refused scan must also leave the layout empty, so no caller can pick up registers from
        // a half-made assignment.
        EXPECT_TRUE(roles.register_vars.empty());
    }
}

} // namespace
