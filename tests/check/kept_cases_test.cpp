// The successor cases an automaton keeps between checks change no report: the four forward
// checks write the same files on a fresh automaton, on one whose cases are being kept and
// on one that already holds them all, and the same files as the golden reports kept in
// tests/check/golden. Also: kept cases respect the callers' capacity, and an abort leaves
// every completed path block in the report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <vector>

#include "blif/load.h"
#include "check/checks.h"
#include "test_model.h"
#include "text_file.h"

namespace {

namespace fs = std::filesystem;

using check_function = int (*)(std::string, b_automaton*, std::list<std::string>, int, check_run*);

struct forward_check {
    const char* name; // as in the batch command's report file names
    check_function run;
};

const std::vector<forward_check> forward_checks = {
    {"always-true", check_always_true_property},
    {"always-false", check_always_false_property},
    {"exists-true", check_exists_true_property},
    {"exists-false", check_exists_false_property},
};

// The report with the elapsed seconds taken out: a slow build may need a second or more.
std::string without_time(const std::string& report) {
    static const std::regex seconds("TERMINATED IN [0-9]+ SECONDS");
    return std::regex_replace(report, seconds, "TERMINATED IN _ SECONDS");
}

// "<output>.<check>" -> the report, for every output and forward check.
using report_set = std::map<std::string, std::string>;

// A copy of the model in the working folder: loading writes a log beside the model.
std::string working_copy(const fs::path& model) {
    const fs::path copy = fs::path("kept_cases") / model.filename();
    fs::create_directories(copy.parent_path());
    fs::copy_file(model, copy, fs::copy_options::overwrite_existing);
    return copy.string();
}

blif_load_result loaded(const std::string& model) {
    blif_load_result result = load_blif_model(model);
    EXPECT_TRUE(result.loaded) << model << ": " << result.message;
    return result;
}

// Runs every forward check on every output of the loaded model, in the batch command's
// order, and reads back each report.
report_set run_all(const blif_load_result& model, const std::string& tag) {
    report_set reports;
    const std::list<std::string> names(model.output_names.begin(), model.output_names.end());
    for (std::size_t index = 0; index < model.output_names.size(); ++index) {
        for (const forward_check& check : forward_checks) {
            const std::string key = model.output_names[index] + "." + check.name;
            const std::string file = model.rst_name + "." + tag;
            check.run(file, model.automaton.get(), names, static_cast<int>(index), nullptr);
            reports[key] = without_time(read_text_file(file));
        }
    }
    return reports;
}

// Each check on an automaton of its own, so nothing is kept from an earlier check.
report_set run_each_fresh(const std::string& model) {
    report_set reports;
    const blif_load_result first = loaded(model);
    for (std::size_t index = 0; index < first.output_names.size(); ++index) {
        for (const forward_check& check : forward_checks) {
            const blif_load_result fresh = loaded(model);
            const std::string file = fresh.rst_name + ".fresh";
            check.run(file, fresh.automaton.get(), {}, static_cast<int>(index), nullptr);
            reports[first.output_names[index] + "." + check.name] =
                without_time(read_text_file(file));
        }
    }
    return reports;
}

void expect_same_reports(const report_set& expected, const report_set& actual,
                         const std::string& what) {
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (const auto& [key, report] : expected) {
        ASSERT_EQ(actual.count(key), 1u) << what << ": no report " << key;
        EXPECT_TRUE(actual.at(key) == report) << what << ": " << key << " differs";
    }
}

// Small models of our own: a counter with an output that depends on the inputs, and a
// model whose first split leaves a negation that must be split again.
const char* const counter_model = ".model counter\n.inputs en up\n.outputs top odd\n"
                                  ".latch n0 c0 0\n.latch n1 c1 0\n"
                                  ".names en c0 n0\n10 1\n01 1\n"
                                  ".names en up c0 c1 n1\n1110 1\n1101 1\n0-01 1\n1001 1\n"
                                  ".names c0 c1 up top\n111 1\n"
                                  ".names c0 odd\n1 1\n.end\n";
const char* const negation_model = ".model negation\n.inputs a b\n.outputs y z\n"
                                   ".latch n r 0\n"
                                   ".names a b r n\n11- 1\n--1 1\n"
                                   ".names a b y\n11 1\n"
                                   ".names a b z\n10 1\n.end\n";

struct model_case {
    const char* name;
    const char* text; // null: a circuit of bench/circuits/clean
};

class KeptCases : public testing::TestWithParam<model_case> {
protected:
    std::string model_path() {
        const model_case& c = GetParam();
        if (c.text != nullptr) {
            const fs::path file = fs::path("kept_cases") / (std::string(c.name) + ".blif");
            fs::create_directories(file.parent_path());
            std::ofstream(file) << c.text;
            return file.string();
        }
        const fs::path circuit =
            fs::path(TRELVANE_BENCH_CIRCUITS_DIR) / "clean" / (std::string(c.name) + ".blif");
        return working_copy(circuit);
    }
};

TEST_P(KeptCases, ChangeNoReport) {
    const std::string model = model_path();
    const report_set fresh = run_each_fresh(model);
    const blif_load_result kept = loaded(model);
    const report_set cold = run_all(kept, "cold");
    const report_set warm = run_all(kept, "warm");
    expect_same_reports(fresh, cold, "while the cases are being kept");
    expect_same_reports(fresh, warm, "once every case is kept");
}

INSTANTIATE_TEST_SUITE_P(Models, KeptCases,
                         testing::Values(model_case{"counter", counter_model},
                                         model_case{"negation", negation_model},
                                         model_case{"s27", nullptr}, model_case{"s386", nullptr},
                                         model_case{"dk14", nullptr}, model_case{"bbara", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reports written before the cases were kept, by the batch command with --report-dir.
class GoldenReports : public testing::TestWithParam<const char*> {};

TEST_P(GoldenReports, AreWrittenAgain) {
    const fs::path folder =
        fs::path(TRELVANE_SOURCE_DIR) / "tests" / "check" / "golden" / GetParam();
    const blif_load_result model =
        loaded(working_copy(folder / (std::string(GetParam()) + ".blif")));
    const report_set reports = run_all(model, "golden");
    report_set golden;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".rst") {
            golden[entry.path().stem().string()] = without_time(read_text_file(entry.path()));
        }
    }
    expect_same_reports(golden, reports, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Circuits, GoldenReports,
                         testing::Values("s27", "dk14", "bbara", "dk27", "lion9", "dk17"));

// Parity of three inputs: eight cases from any state.
TEST(KeptCasesCapacity, AKeptListIsCutToTheCallersArrays) {
    test_model model{{}, {"a", "b", "c"}, {"y"}};
    bddpp_manager* m = model.manager();
    model.define("y", m->Bdd_xor(m->Bdd_xor(model.var("a"), model.var("b")), model.var("c")));
    b_automaton* automaton = model.automaton();
    bdd state = m->Bdd_one();
    std::vector<bdd> all_conditions(16), next_states(16), outputs(16);
    ASSERT_EQ(automaton->evaluation_etats_suivants(state, all_conditions.data(), next_states.data(),
                                                   outputs.data(), 16),
              8);
    for (int capacity : {1, 5, 8}) {
        std::vector<bdd> conditions(capacity + 1), nexts(capacity + 1), outs(capacity + 1);
        EXPECT_EQ(automaton->evaluation_etats_suivants(state, conditions.data(), nexts.data(),
                                                       outs.data(), capacity),
                  capacity);
        for (int i = 0; i < capacity; ++i) {
            EXPECT_EQ(conditions[i], all_conditions[i]) << "capacity " << capacity;
        }
        EXPECT_TRUE(conditions[capacity].empty()) << "capacity " << capacity;
    }
}

// From r = 0 the output is a: the case a is a finding, the case NOT a leads to r = 1,
// where the output is the parity of eleven inputs, too many cases.
TEST(KeptCasesDeathTest, AnAbortKeepsTheCompletedPathBlocks) {
    std::set<std::string> inputs;
    for (char c = 'a'; c <= 'k'; ++c) {
        inputs.insert(std::string(1, c));
    }
    test_model model{{{"r", "n", 0}}, inputs, {"y"}};
    bddpp_manager* m = model.manager();
    bdd parity = m->Bdd_zero();
    for (const std::string& input : inputs) {
        parity = m->Bdd_xor(parity, model.var(input));
    }
    const bdd r = model.var("r");
    model.define("n", m->Bdd_one());
    model.define("y", m->Bdd_or(m->Bdd_and(m->Bdd_not(r), model.var("a")), m->Bdd_and(r, parity)));
    EXPECT_EXIT(check_always_false_property("aborted.rst", model.automaton(), {}, 0),
                testing::ExitedWithCode(1), "^Too many next states! aborting ...\n$");
    EXPECT_EQ(read_text_file("aborted.rst"), "CHECK PROPERTY: y IS ALWAYS FALSE\n"
                                             "\n"
                                             "PATH: 1\n"
                                             "- a  ---> y ::\n"
                                             "\n"
                                             "-----------------------------------------------\n");
}

} // namespace
