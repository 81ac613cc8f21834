// Models that reuse a name across roles: each role gets its own variable in the layout,
// buffer equations join them, and the menus show the model's own names.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "automaton/automaton.h"
#include "bdd/bdd.h"
#include "load_fixture.h"

namespace {

using names = std::vector<std::string>;
using name_list = std::list<std::string>;

// Names are taken in index order, so comparing this list checks the position of each variable as
// well as its presence.
names variable_layout(bddpp_manager& m) {
    names layout;
    for (int i = 0; i < m.nb_vars(); ++i)
        layout.push_back(m.Name_var_by_index(i));
    return layout;
}

struct layout_case {
    const char* name;
    std::string text;
    // Expected order: registers, their next-state variables, inputs, outputs, then the remaining
    // local signals.
    names layout;
    names outputs;
    // (defined variable, variable its buffer equation copies)
    std::vector<std::pair<std::string, std::string>> buffers;
    // register variables that start at 1; the others start at 0
    names initially_one;
};

void PrintTo(const layout_case& c, std::ostream* out) {
    *out << c.name;
}

// A latch input gets a separate `(next)` variable when its name already has another role: model
// input (d), register (q1), output (y), or source of two latches (n). In the registered_output
// model n feeds one latch and has no other role, so it serves as the next-state variable itself.
// There the clash is on the register side: q is also an output, so the output keeps the plain name
// and the register becomes `q (register)`.
const layout_case layout_table[] = {
    {"shift_register",
     ".model shift\n.inputs d\n.outputs y\n.latch d q1 0\n.latch q1 q2 1\n.names q2 y\n1 1\n.end\n",
     {"q1", "q2", "q1 (next)", "q2 (next)", "d", "y"},
     {"y"},
     {{"q1 (next)", "d"}, {"q2 (next)", "q1"}},
     {"q2"}},
    {"registered_output",
     ".model regout\n.inputs a\n.outputs q\n.latch n q 1\n.names a q n\n01 1\n10 1\n.end\n",
     {"q (register)", "n", "a", "q"},
     {"q"},
     {{"q", "q (register)"}},
     {"q (register)"}},
    {"latched_input",
     ".model latched\n.inputs a\n.outputs y\n.latch a q 0\n.names q y\n1 1\n.end\n",
     {"q", "q (next)", "a", "y"},
     {"y"},
     {{"q (next)", "a"}},
     {}},
    {"one_signal_two_latches",
     ".model fanout\n.inputs a\n.outputs y\n.names a n\n0 1\n.latch n p 0\n.latch n q 1\n"
     ".names p q y\n11 1\n.end\n",
     {"p", "q", "p (next)", "q (next)", "a", "y", "n"},
     {"y"},
     {{"p (next)", "n"}, {"q (next)", "n"}},
     {"q"}},
    {"next_state_is_output",
     ".model nextout\n.inputs a\n.outputs y\n.names a q y\n11 1\n.latch y q 1\n.end\n",
     {"q", "q (next)", "a", "y"},
     {"y"},
     {{"q (next)", "y"}},
     {"q"}},
};

class layouts : public blif_load_fixture, public testing::WithParamInterface<layout_case> {};

TEST_P(layouts, variables_buffers_and_initial_state) {
    const layout_case& c = GetParam();
    const blif_load_result result = load(c.text);
    ASSERT_TRUE(result.loaded) << diagnostics;
    EXPECT_EQ(diagnostics, preparsing + terminated);
    b_automaton& automaton = *result.automaton;
    bddpp_manager& m = *automaton.manager_associe();

    EXPECT_EQ(variable_layout(m), c.layout);
    EXPECT_EQ(result.output_names, c.outputs);
    for (int i = 0; i < automaton.nb_outputs(); ++i)
        EXPECT_EQ(automaton.nom_output(i), c.outputs[i]);
    // A buffer is a plain copy, so the function of the target must be the bare variable of the
    // source: `q2 (next)` equals q1 in the shift register, and the output q equals `q (register)`.
    for (const auto& [target, source] : c.buffers)
        EXPECT_TRUE(automaton.bdd_exp_ident_associe(target) == m.Bdd_var_by_name(source))
            << target << " = " << source;

    // The product starts from one, the neutral element of AND, and gains one literal per register.
    // For the shift register this gives NOT q1 AND q2.
    bdd initial = m.Bdd_one();
    for (const std::string& reg : automaton.state_vars_list()) {
        const bdd x = m.Bdd_var_by_name(reg);
        const bool one =
            std::find(c.initially_one.begin(), c.initially_one.end(), reg) != c.initially_one.end();
        initial = m.Bdd_and(initial, one ? x : m.Bdd_not(x));
    }
    // Equality also rules out extra constraints: the initial set may fix the registers but must
    // leave inputs, outputs and next-state variables free.
    EXPECT_TRUE(automaton.bdd_etat_init() == initial);
}

INSTANTIATE_TEST_SUITE_P(blif_signal_layout, layouts, testing::ValuesIn(layout_table),
                         [](const auto& info) { return std::string(info.param.name); });

using blif_signal_layout = blif_load_fixture;

// The rows `01 1` and `10 1` make n the exclusive or of a and q. Here q is the output variable,
// not `q (register)`: the cover reads the stored value indirectly, through the buffer equation
// that copies the register to the output.
TEST_F(blif_signal_layout, covers_read_the_output_of_a_registered_output) {
    const blif_load_result result = load(
        ".model regout\n.inputs a\n.outputs q\n.latch n q 1\n.names a q n\n01 1\n10 1\n.end\n");
    ASSERT_TRUE(result.loaded);
    bddpp_manager& m = *result.automaton->manager_associe();
    const bdd a = m.Bdd_var_by_name("a");
    const bdd q = m.Bdd_var_by_name("q");
    const bdd expected = m.Bdd_or(m.Bdd_and(m.Bdd_not(a), q), m.Bdd_and(a, m.Bdd_not(q)));
    EXPECT_TRUE(result.automaton->bdd_exp_ident_associe("n") == expected);
    // The state list holds the renamed register while the next-state list keeps n, so code that
    // looks up the register by the model's name q would get the output variable instead.
    EXPECT_EQ(result.automaton->state_vars_list(), name_list{"q (register)"});
    EXPECT_EQ(result.automaton->next_state_vars_list(), name_list{"n"});
}

// Unlike overlapping inputs and outputs, which end the process, these refusals return to the
// caller. The result's message is the same general one for all of them, so the signal's name
// appears only on standard error.
TEST_F(blif_signal_layout, refused_models_name_the_signal) {
    struct refusal_case {
        std::string text;
        std::string diagnostics;
        std::string log;
    };
    // In the third model the pre-parse records the register as `q.1`, while the scanner reads q,
    // copies the dot to the log and returns 1 as a value. The grammar therefore finds q on a
    // `.latch` line without a register of that name.
    const refusal_case cases[] = {
        {".model m\n.inputs a\n.latch n a 0\n.end\n",
         preparsing + "PARSING ERROR: register a is also an input !\n", ""},
        {".model m\n.latch n q 0\n.latch p q 1\n.end\n",
         preparsing + "PARSING ERROR: register q is on more than one .latch line !\n", ""},
        {".model m\n.latch n q.1 0\n.end\n",
         preparsing + "PARSING ERROR: q on a .latch line is not a register !\n", "."},
    };
    for (const refusal_case& c : cases) {
        // The load before this one may have left mode 1, so it is reset to keep the cases
        // independent of their order.
        lex_blif_newline_mode = 0;
        const blif_load_result result = load(c.text);
        EXPECT_FALSE(result.loaded) << c.text;
        EXPECT_EQ(result.message, "error in parsing file! ");
        EXPECT_EQ(diagnostics, c.diagnostics);
        EXPECT_EQ(read_file(result.log_name), c.log);
    }
}

TEST_F(blif_signal_layout, latch_hidden_from_the_grammar_starts_at_zero) {
    // The pre-parse reads `.latch` inside the comment; the grammar never sees that line.
    const blif_load_result result =
        load(".model m\n.outputs y\n.names y\n1\n# .latch n q 0\n.latch y r 1\n.end\n");
    ASSERT_TRUE(result.loaded) << diagnostics;
    bddpp_manager& m = *result.automaton->manager_associe();
    // Register q is known from the pre-parse but never receives a value from the grammar, so it
    // enters as NOT q; r takes its 1 from the `.latch y r 1` line that both passes read.
    const bdd expected = m.Bdd_and(m.Bdd_not(m.Bdd_var_by_name("q")), m.Bdd_var_by_name("r"));
    EXPECT_TRUE(result.automaton->bdd_etat_init() == expected);
}

} // namespace
