// Explicit steps of the automaton: the three-valued evaluation of every signal with its
// error messages, and the input cases that fix a signal, with their trace.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/message.h"
#include "expr/wood.h"
#include "message_capture.h"
#include "test_model.h"

namespace {

std::string sop(bddpp_manager* m, const bdd& f) {
    return m->Print_sop_to_String_pref_suff("+", ".", "!", "", f, "", "", 1);
}

std::vector<int> initial_vector(b_automaton* automaton) {
    std::vector<int> values(automaton->manager_associe()->nb_vars());
    automaton->etat_init(values.data());
    return values;
}

TEST(EvaluationEtatSuivant, ComputesEverySignalAndTheNextState) {
    // r starts at 0 and toggles; the output shows the current value.
    test_model model({{"r", "d", 0}}, {}, {"o"});
    model.define("d", model.manager()->Bdd_not(model.var("r")));
    model.define("o", model.var("r"));
    b_automaton* automaton = model.automaton();
    message_capture messages;

    std::vector<int> in = initial_vector(automaton);
    std::vector<int> out(in.size(), -1);
    ASSERT_EQ(automaton->evaluation_etat_suivant(in.data(), 1, out.data()), 1);
    EXPECT_EQ(out, (std::vector<int>{1, 1, 0})); // r (next state), d, o
    EXPECT_TRUE(messages.texts.empty());
}

TEST(EvaluationEtatSuivant, MovesEveryNextStateIntoItsRegister) {
    // Two registers that swap their values: the next-state entries keep theirs.
    test_model model({{"p", "dp", 1}, {"q", "dq", 0}}, {}, {});
    model.define("dp", model.var("q"));
    model.define("dq", model.var("p"));
    b_automaton* automaton = model.automaton();

    std::vector<int> in = initial_vector(automaton);
    std::vector<int> out(in.size());
    ASSERT_EQ(automaton->evaluation_etat_suivant(in.data(), 1, out.data()), 1);
    EXPECT_EQ(out, (std::vector<int>{0, 1, 0, 1}));
}

// r = 1 is known, the input a is not: d and o cannot be evaluated, k can.
class UnknownInput : public testing::Test {
protected:
    UnknownInput() : model({{"r", "d", 1}}, {"a"}, {"k", "o"}) {
        bddpp_manager* m = model.manager();
        model.define("d", m->Bdd_and(model.var("a"), model.var("r")));
        model.define("k", m->Bdd_not(model.var("r")));
        model.define("o", m->Bdd_not(model.var("a")));
    }
    test_model model;
};

struct failure_case {
    int report;
    std::vector<std::string> messages;
};

class EvaluationFailure : public UnknownInput, public testing::WithParamInterface<failure_case> {};

TEST_P(EvaluationFailure, GoesOnToTheEndAndShowsEveryCauseWhenAsked) {
    b_automaton* automaton = model.automaton();
    message_capture messages;
    std::vector<int> in = initial_vector(automaton);
    std::vector<int> out(in.size());

    EXPECT_EQ(automaton->evaluation_etat_suivant(in.data(), GetParam().report, out.data()), 0);
    EXPECT_EQ(messages.texts, GetParam().messages);
    // Layout r, d, a, k, o: the values computed stay, the register is not moved.
    EXPECT_EQ(out, (std::vector<int>{1, 2, 2, 0, 2}));
}

INSTANTIATE_TEST_SUITE_P(
    ReportFlag, EvaluationFailure,
    testing::Values(failure_case{0, {}},
                    failure_case{1,
                                 {"ERROR IN EVALUATION: \n\n because the variable d  depends on "
                                  "r\n\n and I don't know how to evaluate it!\n"
                                  "ERROR IN EVALUATION: \n\n because the variable o  depends on "
                                  "r.!k\n\n and I don't know how to evaluate it!\n"}}));

TEST(EvaluationEtatSuivant, RefusesAModelWithoutEquations) {
    test_model model({}, {"a"}, {"o"});
    b_automaton* automaton = model.automaton();
    std::vector<int> in = initial_vector(automaton);
    std::vector<int> out(in.size());
    for (int report : {0, 1}) {
        message_capture messages;
        EXPECT_EQ(automaton->evaluation_etat_suivant(in.data(), report, out.data()), 0);
        const std::vector<std::string> shown =
            report ? std::vector<std::string>{"ERROR IN SORTING EQUATIONS ... "}
                   : std::vector<std::string>{};
        EXPECT_EQ(messages.texts, shown);
    }
}

// o reads the local g = a AND b; an open register r gates a second output.
class Sensitivity : public testing::Test {
protected:
    Sensitivity() : model({{"r", "d", 0}}, {"a", "b"}, {"o", "p", "s"}, {"g", "h"}) {
        bddpp_manager* m = model.manager();
        model.define("g", m->Bdd_and(model.var("a"), model.var("b")));
        model.define("o", model.var("g"));
        model.define("h", m->Bdd_and(model.var("r"), model.var("a")));
        model.define("p", model.var("h"));
        model.define("s", m->Bdd_xor(model.var("a"), model.var("r")));
        model.define("d", model.var("r"));
    }

    std::vector<std::string> conditions(const std::string& state, const std::string& output) {
        bddpp_manager* m = model.manager();
        const bdd r = model.var("r");
        const bdd state_function = state == "1" ? m->Bdd_one() : state == "r" ? r : m->Bdd_not(r);
        const long index = m->Index_var_by_name(output);
        testing::internal::CaptureStderr();
        const std::list<bdd> found = model.automaton()->sensibilite_entrees(state_function, index);
        trace = testing::internal::GetCapturedStderr();
        std::vector<std::string> texts;
        for (const bdd& condition : found) {
            texts.push_back(sop(m, condition));
        }
        return texts;
    }

    std::string equation_line(const std::string& name) {
        std::ostringstream line;
        line << *model.automaton()->wood_associee()->expression_at(
            model.manager()->Index_var_by_name(name));
        return line.str();
    }

    test_model model;
    std::string trace;
};

TEST_F(Sensitivity, SplitsBreadthFirstOnTheBlockingInputsWithItsTrace) {
    EXPECT_EQ(conditions("1", "o"), (std::vector<std::string>{"!a", "a.b", "a.!b"}));
    const std::string g = equation_line("g");
    EXPECT_EQ(trace, "call sensibilite_entrees()\n"
                     "SENSIBILITE ENTREES pour ETAT:\n"
                     "1\n"
                     "---> 0: 1\n"
                     "exp bloquante:" +
                         g +
                         "\n"
                         "apres reduction: a.b\n"
                         "---> 1: a\n"
                         "exp bloquante:" +
                         g +
                         "\n"
                         "apres reduction: b\n"
                         "---> 2: !a\n"
                         "---> 1: a.b\n"
                         "---> 0: a.!b\n"
                         "sensibilite terminee ...\n");
}

struct sensitivity_case {
    const char* state;
    const char* output;
    std::vector<std::string> conditions;
};

class SensitivityCases : public Sensitivity,
                         public testing::WithParamInterface<sensitivity_case> {};

TEST_P(SensitivityCases, ListsTheCasesThatFixTheOutput) {
    EXPECT_EQ(conditions(GetParam().state, GetParam().output), GetParam().conditions);
}

INSTANTIATE_TEST_SUITE_P(
    StatesAndOutputs, SensitivityCases,
    testing::Values(
        // The state fixes the register, and with it the local that the output reads.
        sensitivity_case{"!r", "p", {"1"}}, sensitivity_case{"r", "p", {"a", "!a"}},
        // A state that leaves the register open splits on it first.
        sensitivity_case{"1", "p", {"!r", "r.a", "r.!a"}},
        // An output that reads its inputs directly is split on them as well.
        sensitivity_case{"r", "s", {"a", "!a"}},
        sensitivity_case{"1", "s", {"r.a", "r.!a", "!r.a", "!r.!a"}},
        // The register's own next state depends on nothing open once the state is known.
        sensitivity_case{"r", "d", {"1"}}));

} // namespace
