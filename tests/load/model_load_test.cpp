// Which reader reads a model file: the BLIF scanner and grammar read the files that they
// read whole, the standard reader the others; messages when both refuse; verdicts on files
// that the scanner alone would misread.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>

#include "blif/lexer.h"
#include "check/checks.h"
#include "load/model_load.h"
#include "load/start_from_reset.h"
#include "netlist/netlist.h"

namespace {

// A file that cannot be opened gives the empty string, as an empty file does.
std::string text_of(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One model text with all that a load of it shows: its message, its progress lines and its
// outputs.
struct load_case {
    const char* what;
    const char* text;
    const char* message; // empty when the model loads
    const char* errors;  // what the load writes to the standard error stream
    std::vector<std::string> outputs;
};

TEST(ModelLoad, PicksTheReaderAndTellsBothRefusals) {
    // The errors column tells which readers ran. "preparsing file ..." appears when the BLIF
    // grammar was tried, and a syntax error after it means that the standard reader took over. An
    // empty column means that the grammar was passed over because the text holds characters the
    // scanner drops, such as $ or [, or a digit it does not know. When both refuse, the message
    // joins the grammar's line and the located one.
    const std::vector<load_case> cases = {
        {"inside the subset: the BLIF grammar reads it, a later cover replaces an earlier one",
         ".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.names a y\n0 1\n.end\n",
         "",
         "preparsing file ...\nparsing terminated ...\n",
         {"y"}},
        {"the grammar stops on a clocked latch, the standard reader reads it",
         ".model m\n.inputs clk d\n.outputs q\n.latch d q re clk 0\n.end\n",
         "",
         "preparsing file ...\nsyntax error, unexpected TOKEN_ident, expecting TOKEN_ZERO or "
         "TOKEN_ONE\n",
         {"q"}},
        {"characters that the scanner drops: only the standard reader reads it",
         ".model m\n.inputs a[0]\n.outputs y$1\n.names a[0] y$1\n1 1\n.end\n",
         "",
         "",
         {"y$1"}},
        {"both refuse: the grammar's message, then the located one",
         ".model m\n.inputs d\n.outputs q\n.latch d q fe\n.end\n",
         "error in parsing file! \nmodel_load.blif:4: latch q: initial value fe, expected 0, 1, "
         "2 or 3",
         "preparsing file ...\nsyntax error, unexpected TOKEN_ident, expecting TOKEN_ZERO or "
         "TOKEN_ONE\n",
         {}},
        {"only the standard reader tries, and refuses",
         ".model m\n.inputs d\n.latch d q 5\n.end\n",
         "error in parsing file! \nmodel_load.blif:3: latch q: initial value 5, expected 0, "
         "1, 2 or 3",
         "",
         {}},
        {"a model that no layout holds",
         ".model m\n.inputs a$\n.outputs y\n.names a$ y\n1 1\n.names y a$\n1 1\n.end\n",
         "error in parsing file! \nmodel_load.blif:6: a$ is defined twice, first on line 2",
         "",
         {}},
        {"inputs and outputs overlap",
         ".model m\n.inputs a$\n.outputs a$\n.end\n",
         "error in parsing file! \nmodel_load.blif:3: signal a$ is both an input and an output",
         "",
         {}},
        {"a dependence loop",
         ".model m\n.outputs x$\n.names x$ y\n1 1\n.names y x$\n1 1\n.end\n",
         "ERROR DEPENDANCE LOOP DETECTED!",
         "",
         {}},
    };
    for (const load_case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the load opens the file.
        std::ofstream("model_load.blif") << c.text;
        // The scanner's mode is global and may be left over from the previous case, so it is set
        // again for each.
        lex_blif_newline_mode = 0;
        testing::internal::CaptureStderr();
        // The load runs between the start and the end of the capture, so its output can be
        // compared as a whole, order included.
        const blif_load_result result = load_model("model_load.blif");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errors) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        EXPECT_EQ(result.loaded, std::string(c.message).empty()) << c.what;
        // The automaton exists exactly when the model loaded; callers may test either.
        EXPECT_EQ(result.automaton != nullptr, result.loaded) << c.what;
        EXPECT_EQ(result.output_names, c.outputs) << c.what;
        // Both names are the model's path with a suffix, and they are set for refused models too.
        EXPECT_EQ(result.log_name, "model_load.blif.log");
        EXPECT_EQ(result.rst_name, "model_load.blif.rst");
        // The log stays empty even for models with dropped characters, because those go to the
        // standard reader and the scanner never copies anything from them.
        EXPECT_EQ(text_of(result.log_name), "") << c.what;
    }
}

TEST(ModelLoad, TheScannerCopiesToTheLogWhatItDropsOnlyWhenItReads) {
    // This model lies within the scanner's set, so it is scanned but nothing is dropped into the
    // log.
    std::ofstream("logged.blif") << ".model m\n.outputs y\n.names y\n1\n.end\n";
    EXPECT_TRUE(load_model("logged.blif").loaded);
    EXPECT_EQ(text_of("logged.blif.log"), "");
    const blif_load_result missing = load_model("no_such_model.blif");
    EXPECT_EQ(missing.message, "file not found!");
    EXPECT_EQ(text_of("no_such_model.blif.log"), "");
}

// Models that the scanner alone read as other models, with a wrong verdict.
TEST(ModelLoad, ModelsWithDroppedCharactersGetTheirOwnVerdicts) {
    struct verdict_case {
        const char* text;
        bool always_false;
    };
    // In the first model $false has no rows and is constant 0, and the latch starts at 0 and takes
    // it, so bad is never 1 and always-false holds. In the second, y follows a through x.n and is
    // 1 when a is 1, so always-false fails. Both depend on $ or the inner dot being kept as part
    // of the name.
    const std::vector<verdict_case> cases = {
        {".model m\n.inputs a\n.outputs bad\n.names $false\n.latch $false q 0\n"
         ".names q bad\n1 1\n.end\n",
         true},
        {".model m\n.inputs a\n.outputs y\n.names a x.n\n1 1\n.names x.n y\n1 1\n.end\n", false},
    };
    for (const verdict_case& c : cases) {
        std::ofstream("verdict.blif") << c.text;
        // The capture only keeps the load's progress lines out of the test output; its text is
        // dropped.
        testing::internal::CaptureStderr();
        blif_load_result model = load_model("verdict.blif");
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(model.loaded) << model.message;
        // The check returns 1 when the property holds and 0 when it does not.
        EXPECT_EQ(
            check_always_false_property(model.rst_name, model.automaton.get(),
                                        {model.output_names.begin(), model.output_names.end()}, 0),
            c.always_false ? 1 : 0)
            << c.text;
    }
}

} // namespace

namespace {

// A job file loads the design of its first task, whose assertions and covers are the
// properties by output index, as the window's menu lists them.
TEST(ModelLoad, AJobLoadsItsFirstTaskWithItsProperties) {
    const std::string folder = std::string(TRELVANE_SOURCE_DIR) + "/examples/formal/";
    // The job file is written to the working directory and names the design by its full path, so
    // the test writes nothing into the source tree.
    const std::string copy = "decade_load_test.sby";
    std::ofstream(copy) << "[options]\nmode prove\n[script]\nread -formal decade.sv\n"
                           "prep -top decade\n[files]\n"
                        << folder << "decade.sv\n";
    const blif_load_result model = load_model(copy);
    ASSERT_TRUE(model.loaded) << model.message;
    // The loop below indexes output_names with 0 and 1, so a different count has to stop the test
    // here.
    ASSERT_EQ(model.output_names.size(), 2u);
    // Keyed by name, because this test does not fix the order of the two properties.
    std::map<std::string, std::pair<property_kind, std::string>> found;
    for (int i = 0; i < 2; ++i) {
        const model_property property = property_of_output(model, i);
        EXPECT_EQ(property.name, model.output_names[static_cast<std::size_t>(i)]);
        found[property.name] = {property.kind, property.source};
    }
    // The place is given with the bare file name, although the job named the design with its
    // folder.
    EXPECT_EQ(found["a_max"],
              std::make_pair(property_kind::assertion, std::string("decade.sv:11")));
    EXPECT_EQ(found["c_nine"], std::make_pair(property_kind::cover, std::string("decade.sv:12")));
    EXPECT_TRUE(outputs_replaced(model));

    // The same path is written again with a wrong mode. The parser's message comes through the
    // load unchanged, with the path as it was passed in.
    std::ofstream(copy) << "[options]\nmode proof\n";
    const blif_load_result refused = load_model(copy);
    EXPECT_FALSE(refused.loaded);
    EXPECT_EQ(refused.message, copy + ":2: expected mode bmc, prove or cover, found 'proof'");
}

} // namespace

namespace {

// The part of a model_property that these tests compare. The witness number is left out and
// checked on its own further down.
struct listed_property {
    std::string name;
    property_kind kind;
    std::string source;
    bool operator==(const listed_property& other) const {
        return name == other.name && kind == other.kind && source == other.source;
    }
};

// Lets a failed comparison print the properties readably instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const listed_property& p) {
    return out << p.name << " " << property_kind_name(p.kind) << " " << p.source;
}

std::vector<listed_property> listed(const std::vector<model_property>& properties) {
    std::vector<listed_property> result;
    for (const model_property& p : properties)
        result.push_back({p.name, p.kind, p.source});
    return result;
}

// The load's list by output index holds the netlist's properties, each decided by the output
// of its name.
void expect_by_output_index(const blif_load_result& model) {
    // The sizes must agree before the loop indexes both lists. A failure here leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(model.properties.size(), model.output_names.size());
    std::vector<listed_property> by_index = listed(model.properties);
    std::vector<listed_property> in_netlist = listed(model.model->properties);
    // Checked before the sort, which loses the index order.
    for (std::size_t i = 0; i < model.output_names.size(); ++i)
        EXPECT_EQ(by_index[i].name, model.output_names[i]);
    const auto by_name = [](const listed_property& a, const listed_property& b) {
        return a.name < b.name;
    };
    // The two lists may be ordered differently, so both are sorted by name and then compared as
    // sets of properties.
    std::sort(by_index.begin(), by_index.end(), by_name);
    std::sort(in_netlist.begin(), in_netlist.end(), by_name);
    EXPECT_EQ(by_index, in_netlist);
}

// A formal design lists its assertions and covers in the order of their places, with their
// kinds; its outputs are no property. Starting it from reset keeps the list.
TEST(PropertyList, AFormalDesignListsItsAssertionsAndCoversInOrder) {
    // A copy: a load writes its log beside the model.
    std::filesystem::copy_file(std::string(TRELVANE_SOURCE_DIR) + "/examples/formal/fifo.sv",
                               "fifo.sv", std::filesystem::copy_options::overwrite_existing);
    blif_load_result model = load_model("fifo.sv", "fifo");
    ASSERT_TRUE(model.loaded) << model.message;
    // The order is that of the source lines, 29 to 34, with the cover last because it is written
    // last and not because of its kind.
    const std::vector<listed_property> expected = {
        {"a_count", property_kind::assertion, "fifo.sv:29"},
        {"a_pointers", property_kind::assertion, "fifo.sv:30"},
        {"a_grows", property_kind::assertion, "fifo.sv:33"},
        {"c_full", property_kind::cover, "fifo.sv:34"},
    };
    EXPECT_EQ(listed(model.model->properties), expected);
    // Only the four properties are outputs now: the design's own output ports no longer appear.
    EXPECT_EQ(model.model->outputs,
              (std::vector<std::string>{"a_count", "a_pointers", "a_grows", "c_full"}));
    expect_by_output_index(model);
    EXPECT_TRUE(outputs_replaced(model));

    // Only the input and the number of steps are set; the other fields keep their defaults.
    reset_request request;
    request.input = "reset";
    request.steps = 2;
    // The model is changed in place, and an empty string means success. The checks before it are
    // then repeated, since this step must carry the properties over to the new automaton.
    ASSERT_EQ(start_from_reset(model, request), "");
    EXPECT_EQ(listed(model.model->properties), expected);
    expect_by_output_index(model);
    EXPECT_TRUE(outputs_replaced(model));
}

// Without formal statements every output is a property of kind output, in the reader's order,
// whatever the reader; the AIGER reader numbers its bad-state properties for witnesses.
TEST(PropertyList, OutputsAreThePropertiesOfEveryReader) {
    // Three small designs, one per reader. The BLIF and Verilog ones are the same register with an
    // inverted output.
    std::ofstream("list.blif") << ".model m\n.inputs clk a\n.outputs z y\n"
                                  ".latch a y re clk 0\n.names y z\n0 1\n.end\n";
    // The header announces 2 inputs, 1 output, 1 gate and 1 bad-state property. Gate 6 is the and
    // of 2 and 4, and both the output and the bad state show it, so they differ only in name and
    // number.
    std::ofstream("list.aag") << "aag 3 2 0 1 1 1\n2\n4\n6\n6\n6 2 4\no0 out\nb0 bad\n";
    std::ofstream("list.v") << "module m(input clk, input a, output reg y, output z);\n"
                               "  always @(posedge clk) y <= a;\n  assign z = !y;\nendmodule\n";
    const struct {
        const char* path;
        std::vector<std::string> names;
        // The marker has to differ from -1, which the AIGER reader really stores for its plain
        // output.
        std::vector<int> witness_numbers; // -2 for none
    } cases[] = {
        {"list.blif", {"z", "y"}, {-2, -2}},
        {"list.aag", {"out", "bad"}, {-1, 0}},
        {"list.v", {"y", "z"}, {-2, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const blif_load_result model = load_model(c.path);
        ASSERT_TRUE(model.loaded) << model.message;
        // The properties are read through this pointer below, so a load without a netlist must
        // stop the test.
        ASSERT_TRUE(model.model);
        std::vector<std::string> names;
        std::vector<int> numbers;
        for (const model_property& p : model.model->properties) {
            EXPECT_EQ(p.kind, property_kind::output);
            EXPECT_EQ(p.source, "");
            names.push_back(p.name);
            // A missing number becomes -2, which keeps "no number" apart from a stored -1.
            numbers.push_back(p.witness_number.value_or(-2));
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(numbers, c.witness_numbers);
        expect_by_output_index(model);
        // Without formal statements the design's own outputs stay in place.
        EXPECT_FALSE(outputs_replaced(model));
    }
}

} // namespace
