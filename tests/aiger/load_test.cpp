// AIGER files loaded as models: the names of their signals, their initial values, the
// messages of a refused file, and on random files the verdicts of exploration, IC3 and
// bounded model checking against the simulator, invariant constraints and latches that
// start free included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "aig_simulator.h"
#include "aiger/to_netlist.h"
#include "automaton/automaton.h"
#include "base/stop_request.h"
#include "check/checks.h"
#include "load/model_load.h"
#include "proof/session.h"
#include "random_aiger.h"

namespace {

namespace fs = std::filesystem;

std::string written(const std::string& name, const std::string& bytes) {
    fs::create_directories("aiger_load");
    const std::string path = "aiger_load/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The witness number of each property; -2 where it has none.
std::vector<int> witness_numbers(const std::vector<model_property>& properties) {
    std::vector<int> numbers;
    for (const model_property& property : properties)
        numbers.push_back(property.witness_number.value_or(-2));
    return numbers;
}

aiger_file read_file(const std::string& text) {
    aiger_read_result read = read_aiger(text);
    EXPECT_EQ(read.error, "");
    return std::move(read.file);
}

TEST(AigerNames, SymbolsDefaultsBlanksAndRepeats) {
    // Input 1 is unnamed; latch 0 takes input 0's name; output 0 has blanks; bad 1 is named
    // like the default name of bad 0.
    const aiger_netlist translated =
        netlist_of_aiger(read_file("aag 5 2 2 1 1 2\n2\n4\n6 8 1\n8 7 8\n10\n6\n11\n10 2 7\n"
                                   "i0 x\nl0 x\no0 an output\tname\nb1 b0\n"));
    EXPECT_EQ(translated.inputs, (std::vector<std::string>{"x", "i1"}));
    EXPECT_EQ(translated.latches, (std::vector<std::string>{"x_1", "l1"}));
    EXPECT_EQ(translated.model.outputs, (std::vector<std::string>{"an_output_name", "b0", "b0_1"}));
    EXPECT_EQ(witness_numbers(translated.model.properties), (std::vector<int>{-1, 0, 1}));
    ASSERT_EQ(translated.model.registers.size(), 2u);
    EXPECT_EQ(translated.model.registers[0].initial, initial_value::one);
    EXPECT_EQ(translated.model.registers[1].initial, initial_value::free);
}

TEST(AigerNames, GeneratedSignalsAvoidEveryName) {
    // The file names an input n2, the name the gate would otherwise get.
    const aiger_netlist translated =
        netlist_of_aiger(read_file("aag 3 2 0 1 1\n2\n4\n7\n6 2 4\ni0 n6\ni1 nn\n"));
    for (const netlist_cover& cover : translated.model.covers) {
        for (const std::string& name : cover.names)
            EXPECT_TRUE(name == "n6" || name == "nn" || name == "o0" || name.rfind("_n", 0) == 0)
                << name;
    }
}

TEST(AigerLoad, OutputsByNameAndRefusals) {
    const blif_load_result model = load_model(written("named.aag", "aag 3 2 0 1 1 1\n2\n4\n6\n"
                                                                   "6\n6 2 4\no0 out\nb0 bad\n"));
    ASSERT_TRUE(model.loaded) << model.message;
    // The automaton's order of outputs, each with its own property number.
    EXPECT_EQ(model.output_names, (std::vector<std::string>{"bad", "out"}));
    EXPECT_EQ(model.witness_inputs, (std::vector<std::string>{"i0", "i1"}));
    EXPECT_EQ(witness_numbers(model.properties), (std::vector<int>{0, -1}));

    const struct {
        std::string name;
        std::string bytes;
        std::string message;
    } refused[] = {
        {"cut.aig", "aig 3 2 0 1 1\n6\n\x82",
         "aiger_load/cut.aig: byte 17: the file ends inside AND 6"},
        {"range.aag", "aag 1 1 0 1 0\n2\n4\n",
         "aiger_load/range.aag: line 3: literal 4 is out of range (the largest is 3)"},
    };
    for (const auto& c : refused) {
        const blif_load_result result = load_model(written(c.name, c.bytes));
        EXPECT_FALSE(result.loaded);
        EXPECT_EQ(result.message, c.message);
    }
    EXPECT_EQ(load_model("aiger_load/missing.aig").message, "file not found!");
}

// Every property of random files, both values: IC3 and bounded model checking (deep
// enough for these few states) agree with the simulator, and so does exploration on the
// files without constraints, which it refuses.
TEST(AigerLoad, VerdictsOfEveryMethodAgreeWithTheSimulator) {
    const random_aiger_shape shapes[] = {
        {false, false, false}, {true, false, false}, {true, true, false}, {true, true, true}};
    int reachable = 0;
    int unreachable = 0;
    int constrained = 0;
    for (const random_aiger_shape& shape : shapes) {
        for (std::uint32_t seed = 0; seed < 60; ++seed) {
            const std::string text = random_aiger(seed, shape);
            SCOPED_TRACE(text);
            const aiger_file file = read_file(text);
            blif_load_result model = load_model(written("random.aag", text));
            ASSERT_TRUE(model.loaded) << model.message;
            ASSERT_EQ(model.automaton->constraint_variables().size(), file.constraints.size());
            proof_session session(*model.automaton, 40);
            const std::list<std::string> names(model.output_names.begin(),
                                               model.output_names.end());
            for (std::size_t k = 0; k < model.output_names.size(); ++k) {
                const int property = *model.properties[k].witness_number;
                if (property < 0)
                    continue;
                const aiger_literal literal =
                    properties_of(file)[static_cast<std::size_t>(property)];
                const int output = static_cast<int>(k);
                for (const bool value : {true, false}) {
                    const bool met = literal_reachable(file, value ? literal : literal ^ 1U);
                    (met ? reachable : unreachable) += 1;
                    EXPECT_EQ(session.answer(output, value, proof_method::ic3).verdict,
                              met ? reach_verdict::reachable : reach_verdict::unreachable)
                        << "ic3, output " << k << " value " << value;
                    EXPECT_EQ(session.answer(output, value, proof_method::bmc).verdict,
                              met ? reach_verdict::reachable : reach_verdict::bounded)
                        << "bmc, output " << k << " value " << value;
                }
                if (!file.constraints.empty()) {
                    ++constrained;
                    continue;
                }
                const bool explored_safe =
                    check_always_false_property(model.rst_name, model.automaton.get(), names,
                                                output, nullptr) != 0;
                EXPECT_EQ(explored_safe, !literal_reachable(file, literal))
                    << "explore, output " << k;
            }
        }
    }
    // Both verdicts are well represented, constraints included.
    EXPECT_GT(reachable, 80);
    EXPECT_GT(unreachable, 80);
    EXPECT_GT(constrained, 60);
}

// Exploration refuses a model with constraints, whichever check runs, before it writes a
// report: the check stops, and the caller goes on.
TEST(AigerLoad, ExplorationRefusesConstraints) {
    // A latch that holds the last input, which the constraint keeps at 0.
    const std::string path = written("constrained.aag", "aag 2 1 1 0 0 1 1\n2\n4 2\n4\n3\n");
    blif_load_result model = load_model(path);
    ASSERT_TRUE(model.loaded) << model.message;
    fs::remove(model.rst_name);
    const std::list<std::string> names(model.output_names.begin(), model.output_names.end());
    using check = int (*)(std::string, b_automaton*, std::list<std::string>, int, check_run*);
    for (check run :
         {check_always_true_property, check_always_false_property, check_exists_true_property,
          check_exists_false_property, check_exh_exists_true_property,
          check_exh_exists_false_property, check_backward_always_false_property}) {
        try {
            run(model.rst_name, model.automaton.get(), names, 0, nullptr);
            ADD_FAILURE() << "the check ran";
        } catch (const check_stopped& stop) {
            EXPECT_STREQ(stop.what(), "the model has 1 invariant constraint: exploration does "
                                      "not read them. --method ic3 decides this check.");
        }
    }
    EXPECT_FALSE(fs::exists(model.rst_name));
}

} // namespace
