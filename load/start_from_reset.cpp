// The automaton of a loaded model made again with or without its reset phase.
#include "load/start_from_reset.h"

#include <unordered_map>

#include "bdd/manager.h"
#include "netlist/load_result.h"

std::string start_from_reset(blif_load_result& model, const reset_request& request) {
    if (!model.model)
        return request.input.empty() ? ""
                                     : "--reset needs a model in Verilog, AIGER or standard "
                                       "BLIF: this one is read as the BLIF subset";
    netlist changed = *model.model;
    if (!request.input.empty()) {
        const std::string refusal = add_reset_phase(changed, request);
        if (!refusal.empty())
            return refusal;
    }
    blif_load_result rebuilt;
    load_netlist(changed, "the model started from reset", rebuilt);
    if (!rebuilt.loaded)
        return rebuilt.message;
    if (!request.input.empty()) {
        bddpp_manager* manager = rebuilt.automaton->manager_associe();
        reset_phase phase;
        phase.steps = request.steps;
        phase.done_variable = manager->Index_var_by_name(reset_done_name);
        phase.input_variable = manager->Index_var_by_name(request.input);
        phase.active_high = request.active_high;
        phase.hold_inactive = request.hold_inactive;
        rebuilt.automaton->set_reset(phase);
    }
    // Outputs keep their names; the automaton may list them in another order.
    std::unordered_map<std::string, std::size_t> index_of;
    for (std::size_t j = 0; j < model.output_names.size(); ++j)
        index_of.emplace(model.output_names[j], j);
    std::vector<int> property_numbers;
    std::vector<model_property> properties;
    const bool by_output = !model.property_numbers.empty() || !model.properties.empty();
    for (const std::string& name : by_output ? rebuilt.output_names : std::vector<std::string>{}) {
        const std::size_t j = index_of.at(name);
        if (!model.property_numbers.empty())
            property_numbers.push_back(model.property_numbers[j]);
        if (!model.properties.empty())
            properties.push_back(model.properties[j]);
    }
    model.automaton = std::move(rebuilt.automaton);
    model.output_names = std::move(rebuilt.output_names);
    model.property_numbers = std::move(property_numbers);
    model.properties = std::move(properties);
    return "";
}
