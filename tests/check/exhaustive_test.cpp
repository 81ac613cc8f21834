// The exhaustive checks: their reports on small models, the ends of the process after a
// step that cannot be evaluated, and their verdicts against the forward checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>
#include <sstream>
#include <utility>

#include "base/process.h"
#include "bdd/bdd.h"
#include "blif/load.h"
#include "check/checks.h"
#include "check/exhaustive.h"
#include "message_capture.h"
#include "random_netlist.h"
#include "test_model.h"
#include "text_file.h"

namespace {

using check_function = int (*)(std::string, b_automaton*, std::list<std::string>, int, check_run*);

const char* const report_name = "exhaustive.rst";

// The report with its process time set to 0, the one figure that depends on the machine.
std::string report_text() {
    static const std::regex seconds("TERMINATED IN [0-9]+ SECONDS");
    return std::regex_replace(read_text_file(report_name), seconds, "TERMINATED IN 0 SECONDS");
}

std::list<std::string> output_names(const b_automaton& automaton) {
    std::list<std::string> names;
    for (int j = 0; j < automaton.nb_outputs(); ++j) {
        names.push_back(automaton.nom_output(j));
    }
    return names;
}

// Runs a check with its trace on the standard error stream silenced.
int run_quietly(check_function check, test_model& model, const std::string& output,
                check_run* run = nullptr) {
    std::ostringstream trace;
    std::streambuf* previous = std::cerr.rdbuf(trace.rdbuf());
    const int verdict = check(report_name, model.automaton(), output_names(*model.automaton()),
                              model.output(output), run);
    std::cerr.rdbuf(previous);
    return verdict;
}

// Registers p, q start at 00. From 00 the input a leads to 01 (a) or 10 (not a); 01 goes to
// 10, 10 to 11, and 11 stays. The output o is true on the step 00 -a-> 01 and on every step
// from 10, so 10 is reached along two simple paths and each reports its finding.
class TwoPaths : public testing::Test {
protected:
    TwoPaths() : model({{"p", "dp", 0}, {"q", "dq", 0}}, {"a"}, {"o"}) {
        bddpp_manager* m = model.manager();
        const bdd p = model.var("p");
        const bdd q = model.var("q");
        const bdd a = model.var("a");
        const bdd both_low = m->Bdd_and(m->Bdd_not(p), m->Bdd_not(q));
        model.define("dp", m->Bdd_or(m->Bdd_or(p, q), m->Bdd_not(a)));
        model.define("dq", m->Bdd_or(m->Bdd_and(both_low, a), p));
        model.define("o", m->Bdd_or(m->Bdd_and(p, m->Bdd_not(q)), m->Bdd_and(both_low, a)));
    }
    test_model model;
};

struct report_case {
    check_function check;
    int verdict;
    std::string report;
};

class TwoPathsReport : public TwoPaths, public testing::WithParamInterface<report_case> {};

TEST_P(TwoPathsReport, ListsEveryFindingOfEverySimplePath) {
    EXPECT_EQ(run_quietly(GetParam().check, model, "o"), GetParam().verdict);
    EXPECT_EQ(report_text(), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    BothValues, TwoPathsReport,
    testing::Values(
        // The first finding keeps its path going; 10 is explored once per path to it.
        report_case{check_exh_exists_true_property, 1,
                    "CHECK PROPERTY: o EXHAUSTIVE EXISTS AS TRUE\n\n"
                    "PATH: 1\n- a  ---> o ::\n\n-----------------------------------------------\n"
                    "PATH: 2\n- not a  --->  ::\n- 1  ---> o ::\n\n"
                    "-----------------------------------------------\n"
                    "PATH: 3\n- a  ---> o ::\n- 1  --->  ::\n- 1  ---> o ::\n\n"
                    "-----------------------------------------------\n"
                    "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 5 REAL STATES:\n"
                    "   ==> FINDING 3 GOOD CASES... \n"},
        // The self-loop on 11 is a finding on both paths that reach 11, and is never queued.
        report_case{check_exh_exists_false_property, 1,
                    "CHECK PROPERTY: o EXHAUSTIVE EXISTS AS FALSE\n\n"
                    "PATH: 1\n- not a  --->  ::\n\n"
                    "-----------------------------------------------\n"
                    "PATH: 2\n- a  ---> o ::\n- 1  --->  ::\n\n"
                    "-----------------------------------------------\n"
                    "PATH: 3\n- not a  --->  ::\n- 1  ---> o ::\n- 1  --->  ::\n\n"
                    "-----------------------------------------------\n"
                    "PATH: 4\n- a  ---> o ::\n- 1  --->  ::\n- 1  ---> o ::\n- 1  --->  ::\n\n"
                    "-----------------------------------------------\n"
                    "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 5 REAL STATES:\n"
                    "   ==> FINDING 4 GOOD CASES... \n"}));

TEST_F(TwoPaths, GivesItsFiguresAndOneProgressCallPerExploredPath) {
    std::vector<std::pair<long, std::size_t>> calls;
    check_run run;
    run.progress = [&calls](long explored, std::size_t queued) {
        calls.emplace_back(explored, queued);
    };
    run_quietly(check_exh_exists_true_property, model, "o", &run);
    EXPECT_EQ(run.findings, 3);
    EXPECT_EQ(run.states, 5);
    EXPECT_EQ(calls, (std::vector<std::pair<long, std::size_t>>{
                         {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 0}}));
}

const char* const dashes = "\n-----------------------------------------------\n";

struct registerless_case {
    const char* name;
    std::function<void(test_model&)> define;
    check_function check;
    int verdict;
    int findings;
    std::string paths;
};

class WithoutRegisters : public testing::TestWithParam<registerless_case> {};

// The only state is the constant true: every input case is tried once and nothing is queued.
TEST_P(WithoutRegisters, TriesEachInputCaseOnce) {
    const registerless_case& c = GetParam();
    test_model model({}, {"a", "b"}, {"o"}, {"g"});
    c.define(model);
    EXPECT_EQ(run_quietly(c.check, model, "o"), c.verdict);
    const std::string header = c.check == check_exh_exists_true_property
                                   ? "CHECK PROPERTY: o EXHAUSTIVE EXISTS AS TRUE\n\n"
                                   : "CHECK PROPERTY: o EXHAUSTIVE EXISTS AS FALSE\n\n";
    EXPECT_EQ(report_text(),
              header + c.paths + "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 0 REAL STATES:\n" +
                  "   ==> FINDING " + std::to_string(c.findings) + " GOOD CASES... \n");
}

void constant_true(test_model& m) {
    m.define("o", m.manager()->Bdd_one());
}

INSTANTIATE_TEST_SUITE_P(
    Properties, WithoutRegisters,
    testing::Values(
        // A constant property reads nothing: the step is evaluated with nothing known.
        registerless_case{"ConstantTrue", constant_true, check_exh_exists_true_property, 1, 1,
                          std::string("PATH: 1\n- 1  ---> o ::\n") + dashes},
        registerless_case{"ConstantTrueNeverFalse", constant_true, check_exh_exists_false_property,
                          0, 0, ""},
        // Inputs read directly or through a local are both split on.
        registerless_case{
            "DirectInputs",
            [](test_model& m) { m.define("o", m.manager()->Bdd_and(m.var("a"), m.var("b"))); },
            check_exh_exists_false_property, 1, 2,
            std::string("PATH: 1\n- not a  --->  ::\n") + dashes +
                "PATH: 2\n- a and not b  --->  ::\n" + dashes},
        registerless_case{"InputsThroughALocal",
                          [](test_model& m) {
                              m.define("g", m.manager()->Bdd_and(m.var("a"), m.var("b")));
                              m.define("o", m.var("g"));
                          },
                          check_exh_exists_true_property, 1, 1,
                          std::string("PATH: 1\n- a and b  ---> o ::\n") + dashes}),
    [](const testing::TestParamInfo<registerless_case>& info) { return info.param.name; });

struct loaded_case {
    const char* name;
    const char* model; // a model of the examples folder, or the text of a model
    const char* output;
    check_function check;
    int verdict;
    int findings;
    long states;
    std::string first_path; // the transitions of the first finding
};

std::string repeated(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) {
        lines += line;
    }
    return lines;
}

class LoadedModels : public testing::TestWithParam<loaded_case> {};

TEST_P(LoadedModels, FollowTheOnlyPathOfAModelWithoutInputs) {
    const loaded_case& c = GetParam();
    // Loading writes a log beside the model: work on a copy in the test's folder.
    const std::string path = std::string(c.name) + ".blif";
    if (std::string(c.model).find('\n') != std::string::npos) {
        std::ofstream(path) << c.model;
    } else {
        std::ofstream(path) << read_text_file(std::string(TRELVANE_SOURCE_DIR) + "/examples/" +
                                              c.model);
    }
    std::ostringstream trace;
    std::streambuf* previous = std::cerr.rdbuf(trace.rdbuf());
    const blif_load_result model = load_blif_model(path);
    ASSERT_TRUE(model.loaded) << model.message;
    int output = 0;
    while (model.output_names[output] != c.output) {
        ++output;
    }
    const std::list<std::string> names(model.output_names.begin(), model.output_names.end());
    check_run run;
    const int verdict = c.check(report_name, model.automaton.get(), names, output, &run);
    std::cerr.rdbuf(previous);
    EXPECT_EQ(verdict, c.verdict);
    EXPECT_EQ(run.findings, c.findings);
    EXPECT_EQ(run.states, c.states);
    const std::string report = read_text_file(report_name);
    const std::size_t start = report.find("PATH: 1\n") + 8;
    EXPECT_EQ(report.substr(start, report.find("\n\n", start) + 1 - start), c.first_path);
}

// q is both the register and the output: the output shows the register before the step.
const char* const toggle_model = ".model toggle\n.outputs q\n.latch d q 0\n.names q d\n0 1\n.end\n";

INSTANTIATE_TEST_SUITE_P(
    Models, LoadedModels,
    testing::Values(
        // Sixteen counts on one cycle: fifteen paths are queued; the wrap is seen once.
        loaded_case{"WrapSeenOnce", "counter4.blif", "wrap", check_exh_exists_true_property, 1, 1,
                    15,
                    repeated("- 1  --->  ::\n", 8) + repeated("- 1  ---> msb ::\n", 7) +
                        "- 1  ---> msb and wrap ::\n"},
        loaded_case{"WrapLowFifteenTimes", "counter4.blif", "wrap", check_exh_exists_false_property,
                    1, 15, 15, "- 1  --->  ::\n"},
        loaded_case{"RegisteredOutputHigh", toggle_model, "q", check_exh_exists_true_property, 1, 1,
                    1, "- 1  --->  ::\n- 1  ---> q ::\n"},
        loaded_case{"RegisteredOutputLow", toggle_model, "q", check_exh_exists_false_property, 1, 1,
                    1, "- 1  --->  ::\n"}),
    [](const testing::TestParamInfo<loaded_case>& info) { return info.param.name; });

struct filter_case {
    std::vector<int> values;
    std::list<std::string> names;
    const char* outputs;
};

class FiltreSorties : public testing::TestWithParam<filter_case> {};

TEST_P(FiltreSorties, ConjoinsTheNamedOutputsThatAreTrue) {
    bddpp_manager manager;
    for (const char* name : {"x", "y", "z"}) {
        manager.New_var_last(name);
    }
    const bdd outputs =
        internal_b_automaton_filtre_sorties(&manager, GetParam().values.data(), GetParam().names);
    EXPECT_EQ(
        manager.Print_sop_to_String_pref_suff(" or ", " and ", "not ", "", outputs, "", "", 1),
        GetParam().outputs);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, FiltreSorties,
    testing::Values(filter_case{{1, 0, 1}, {"x", "y", "z"}, "x and z"},
                    filter_case{{1, 0, 1}, {"z", "x"}, "x and z"},
                    filter_case{{1, 1, 1}, {"w", "y"}, "y"},
                    // No output true: the constant false, which a path line shows as nothing.
                    filter_case{{0, 0, 2}, {"x", "y", "z"}, "0"}, filter_case{{1, 1, 1}, {}, "0"}));

// Steps that read an input the property does not read cannot be evaluated: the cause is
// shown and the program ends, the report keeping its lines so far.
TEST(ExhaustiveDeathTest, AStepThatCannotBeEvaluatedEndsTheProgram) {
    test_model model({{"r", "d", 0}}, {"a"}, {"o"});
    model.define("d", model.var("a"));
    model.define("o", model.var("r"));
    EXPECT_EXIT(check_exh_exists_true_property(report_name, model.automaton(), {"o"}, 0),
                testing::ExitedWithCode(1),
                testing::HasSubstr("ERROR IN EVALUATION: \n\n because the variable d  depends "
                                   "on !r\n\n and I don't know how to evaluate it!\n\n"));
    EXPECT_EQ(read_text_file(report_name), "CHECK PROPERTY: o EXHAUSTIVE EXISTS AS TRUE\n\n");
}

TEST(ExhaustiveDeathTest, WithoutRegistersAnUnknownInputStillEndsTheProgram) {
    test_model model({}, {"a"}, {"o", "z"});
    model.define("o", model.manager()->Bdd_one());
    model.define("z", model.var("a"));
    EXPECT_EXIT(check_exh_exists_false_property(report_name, model.automaton(), {"o", "z"}, 0),
                testing::ExitedWithCode(1),
                testing::HasSubstr(" because the variable z  depends on o\n\n"));
}

// The end of the process, turned into an exception so that a test can go on.
struct process_ended {
    int status;
};
struct too_many_paths {};

// The exhaustive checks look for the same transitions as the forward exists-checks, one
// explicit state at a time: wherever they can evaluate every step, the verdicts agree.
TEST(ExhaustiveAgainstForward, SameVerdictsOnRandomModels) {
    message_capture messages;
    const process_end_hook previous_hook =
        set_process_end_hook([](int status) { throw process_ended{status}; });
    std::ostringstream trace;
    std::streambuf* previous_stream = std::cerr.rdbuf(trace.rdbuf());

    const std::pair<check_function, check_function> pairs[] = {
        {check_exh_exists_true_property, check_exists_true_property},
        {check_exh_exists_false_property, check_exists_false_property}};
    int compared = 0;
    int verified = 0;
    int unevaluable = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        const netlist circuit = random_netlist(seed);
        if (circuit.registers > 3) {
            continue;
        }
        std::unique_ptr<test_model> model = build_model(circuit);
        std::list<std::string> outputs;
        for (std::size_t j = 0; j < circuit.outputs.size(); ++j) {
            outputs.push_back("o" + std::to_string(j));
        }
        for (int j = 0; j < static_cast<int>(outputs.size()); ++j) {
            for (const auto& [exhaustive, forward] : pairs) {
                check_run run;
                run.progress = [](long explored, std::size_t) {
                    if (explored > 3000) {
                        throw too_many_paths{};
                    }
                };
                int verdict = -1;
                try {
                    verdict = exhaustive(report_name, model->automaton(), outputs, j, &run);
                } catch (const process_ended& end) {
                    EXPECT_EQ(end.status, 1);
                    ++unevaluable;
                    continue;
                } catch (const too_many_paths&) {
                    continue;
                }
                EXPECT_EQ(verdict, forward(report_name, model->automaton(), outputs, j, nullptr))
                    << "seed " << seed << " output " << j;
                ++compared;
                verified += verdict;
            }
        }
    }

    std::cerr.rdbuf(previous_stream);
    set_process_end_hook(previous_hook);
    std::cout << compared << " verdicts compared, " << verified << " verified, " << unevaluable
              << " runs ended on a step that could not be evaluated\n";
    EXPECT_GE(compared, 100);
    EXPECT_GT(verified, 0);
    EXPECT_LT(verified, compared);
}

} // namespace
