// The load of one BLIF model, from opening its file to the automaton with ordered equations.
#include "blif/load.h"

#include <algorithm>
#include <fstream>

#include "blif/lexer.h"
#include "blif/parser.h"

namespace {

blif_load_result failed(blif_load_result result, const char* message) {
    result.message = message;
    result.automaton.reset();
    return result;
}

} // namespace

blif_load_result load_blif_model(const std::string& path) {
    blif_load_result result;
    std::ifstream model_stream(path);
    result.log_name = path + ".log";
    result.rst_name = path + ".rst";
    std::ofstream log_stream(result.log_name);
    // A path that opens but cannot be read (a directory) is no model either: the scanner
    // would stop the program on its first read.
    model_stream.peek();
    if (model_stream.bad() || !model_stream.is_open())
        return failed(std::move(result), file_not_found_message);
    model_stream.clear();

    int status = 0;
    class_blif_parser parser;
    {
        blifFlexLexer lexer(&model_stream, &log_stream);
        parser.lexer = &lexer;
        parser.preparse(path.c_str());
        lexer.yyrestart(&model_stream);
        status = parser.parse(log_stream, 0);
        parser.lexer = nullptr;
    }
    if (status != 0)
        return failed(std::move(result), parse_error_message);

    result.automaton = std::move(parser.automaton);
    if (!result.automaton->sort().empty())
        return failed(std::move(result), dependence_loop_message);
    for (int i = 0; i < result.automaton->nb_outputs(); ++i) {
        result.output_names.push_back(result.automaton->nom_output(i));
        result.properties.push_back(output_property(result.output_names.back()));
    }
    result.loaded = true;
    return result;
}

model_property property_of_output(const blif_load_result& model, int index) {
    return model.properties.at(static_cast<std::size_t>(index));
}

bool outputs_replaced(const blif_load_result& model) {
    return std::any_of(model.properties.begin(), model.properties.end(),
                       [](const model_property& p) { return p.kind != property_kind::output; });
}
