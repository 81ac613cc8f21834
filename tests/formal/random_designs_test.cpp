// Random designs with assertions, covers and assumptions, read through yosys by the formal
// reader: every property's verdict, by IC3 and by bounded model checking, against the runs
// that the design's own expressions give when every run is enumerated; and the enumeration
// itself against yosys-smtbmc with z3, at a small depth.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "../command_output.h"
#include "automaton/automaton.h"
#include "load/model_load.h"
#include "netlist/netlist.h"
#include "proof/session.h"
#include "random_design.h"

namespace {

constexpr int bmc_bound = 12;

TEST(RandomFormalDesigns, VerdictsAgreeWithEveryRun) {
    std::filesystem::create_directories("random_formal");
    int broken = 0;
    int kept = 0;
    int deep = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const random_design design = make_random_design(seed);
        SCOPED_TRACE(design.verilog);
        const std::string path = "random_formal/top.sv";
        std::ofstream(path) << design.verilog;
        blif_load_result model = load_model(path, "top");
        ASSERT_TRUE(model.loaded) << model.message;

        // The list holds the assertions and covers in the order they are written; yosys
        // leaves out a statement that its enable keeps from ever deciding anything.
        std::size_t listed = 0;
        for (const random_property& p : design.properties) {
            const std::vector<model_property>& list = model.model->properties;
            if (listed < list.size() && list[listed].name == p.name) {
                EXPECT_EQ(list[listed].kind,
                          p.cover ? property_kind::cover : property_kind::assertion);
                ++listed;
            } else {
                EXPECT_EQ(p.first_step, -1) << p.name << " is not listed";
            }
        }
        EXPECT_EQ(listed, model.model->properties.size());

        proof_session session(*model.automaton, bmc_bound);
        for (std::size_t i = 0; i < model.properties.size(); ++i) {
            const random_property* expected = nullptr;
            for (const random_property& p : design.properties)
                expected = p.name == model.properties[i].name ? &p : expected;
            ASSERT_NE(expected, nullptr) << model.properties[i].name;
            SCOPED_TRACE(expected->name);
            const int output = static_cast<int>(i);
            // An assertion is broken where its output is 0, a cover reached where it is 1.
            const bool value = expected->cover;
            const bool met = expected->first_step >= 0;
            (met ? broken : kept) += 1;
            EXPECT_EQ(session.answer(output, value, proof_method::ic3).verdict,
                      met ? reach_verdict::reachable : reach_verdict::unreachable);
            const proof_answer& bounded = session.answer(output, value, proof_method::bmc);
            if (met && expected->first_step < bmc_bound) {
                EXPECT_EQ(bounded.verdict, reach_verdict::reachable);
                EXPECT_EQ(bounded.witness.steps.size(),
                          static_cast<std::size_t>(expected->first_step) + 1);
                deep += expected->first_step > 0 ? 1 : 0;
            } else if (!met && design.deepest_step < bmc_bound) {
                EXPECT_EQ(bounded.verdict, reach_verdict::bounded);
            }
        }
    }
    // The seeds give both verdicts, and runs longer than one step.
    EXPECT_GT(broken, 10);
    EXPECT_GT(kept, 10);
    EXPECT_GT(deep, 5);
}

// The peer reads the same text through its own path (yosys's SMT-LIB model) and looks for
// the first failing step of the assertions and the step at which each cover is reached,
// within its depth; the enumeration must find the same steps.
TEST(RandomFormalDesigns, EnumerationAgreesWithTheBoundedPeer) {
    constexpr int depth = 6;
    std::filesystem::create_directories("random_formal");
    const std::regex failed_at("Checking assertions in step ([0-9]+)\\.\\.\\n[^\\n]*BMC failed!");
    const std::regex reached("Reached cover statement at ([^ ]+) in step ([0-9]+)\\.");
    int compared = 0;
    for (std::uint32_t seed = 101; seed <= 108; ++seed) {
        const random_design design = make_random_design(seed);
        SCOPED_TRACE(design.verilog);
        std::ofstream("random_formal/peer.sv") << design.verilog;
        // The covers are sought without the assertions, whose first failure would end the
        // peer's search.
        const std::string written = command_output(
            "cd random_formal && yosys -q -p 'read -formal peer.sv; prep -top top; "
            "write_smt2 -wires peer.smt2; chformal -assert -remove; write_smt2 -wires "
            "covers.smt2' 2>&1");
        ASSERT_EQ(written, "");

        int first_failure = -1;
        for (const random_property& p : design.properties) {
            if (!p.cover && p.first_step >= 0 && p.first_step < depth &&
                (first_failure < 0 || p.first_step < first_failure))
                first_failure = p.first_step;
        }
        const std::string asserted = command_output(
            "yosys-smtbmc -s z3 -t " + std::to_string(depth) + " random_formal/peer.smt2 2>&1");
        std::smatch found;
        if (std::regex_search(asserted, found, failed_at))
            EXPECT_EQ(std::stoi(found[1]), first_failure) << asserted;
        else
            EXPECT_EQ(first_failure, -1) << asserted;

        const std::string covered =
            command_output("yosys-smtbmc -s z3 -c -t " + std::to_string(depth) +
                           " random_formal/covers.smt2 2>&1");
        std::map<std::string, int> reached_at;
        for (auto it = std::sregex_iterator(covered.begin(), covered.end(), reached);
             it != std::sregex_iterator(); ++it)
            reached_at[(*it)[1]] = std::stoi((*it)[2]);
        for (const random_property& p : design.properties) {
            if (!p.cover)
                continue;
            const auto at = reached_at.find(p.name);
            const int step = at == reached_at.end() ? -1 : at->second;
            EXPECT_EQ(step, p.first_step < depth ? p.first_step : -1) << p.name << covered;
            compared += 1;
        }
    }
    EXPECT_GT(compared, 4);
}

} // namespace
