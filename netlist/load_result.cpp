#include "netlist/load_result.h"

#include "netlist/build.h"

void load_netlist(const netlist& model, const std::string& where, blif_load_result& result) {
    result.loaded = false;
    result.automaton.reset();
    result.output_names.clear();
    built_automaton built = build_automaton(model);
    if (!built.automaton) {
        result.message = where + ": " + built.refusal;
        return;
    }
    if (!built.automaton->sort().empty()) {
        result.message = dependence_loop_message;
        return;
    }
    result.automaton = std::move(built.automaton);
    for (int i = 0; i < result.automaton->nb_outputs(); ++i)
        result.output_names.push_back(result.automaton->nom_output(i));
    result.message.clear();
    result.model = std::make_shared<const netlist>(model);
    result.loaded = true;
}
