#include "netlist/load_result.h"

#include <unordered_map>

#include "netlist/build.h"

namespace {

// The automaton lists its outputs in an order of its own. An output that the netlist lists
// no property for (a netlist made by hand) is a property of kind output.
std::vector<model_property> by_output_index(const netlist& model,
                                            const std::vector<std::string>& output_names) {
    std::unordered_map<std::string, const model_property*> by_name;
    for (const model_property& property : model.properties)
        by_name.emplace(property.name, &property);
    std::vector<model_property> properties;
    for (const std::string& name : output_names) {
        const auto found = by_name.find(name);
        properties.push_back(found != by_name.end() ? *found->second : output_property(name));
    }
    return properties;
}

} // namespace

void load_netlist(const netlist& model, const std::string& where, blif_load_result& result) {
    result.loaded = false;
    result.automaton.reset();
    result.output_names.clear();
    result.properties.clear();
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
    result.properties = by_output_index(model, result.output_names);
    result.message.clear();
    result.model = std::make_shared<const netlist>(model);
    result.loaded = true;
}
