// The automaton of a loaded model made again with or without its reset phase.
#include "load/start_from_reset.h"

#include <unordered_map>

#include "bdd/manager.h"
#include "netlist/build.h"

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
    built_automaton built = build_automaton(changed);
    if (!built.automaton)
        return built.refusal;
    if (!built.automaton->sort().empty())
        return dependence_loop_message;
    if (!request.input.empty()) {
        bddpp_manager* manager = built.automaton->manager_associe();
        reset_phase phase;
        phase.steps = request.steps;
        phase.done_variable = manager->Index_var_by_name(reset_done_name);
        phase.input_variable = manager->Index_var_by_name(request.input);
        phase.active_high = request.active_high;
        phase.hold_inactive = request.hold_inactive;
        built.automaton->set_reset(phase);
    }
    // Outputs keep their names; the automaton may list them in another order.
    std::unordered_map<std::string, int> property_of;
    for (std::size_t j = 0; j < model.property_numbers.size(); ++j)
        property_of.emplace(model.output_names[j], model.property_numbers[j]);
    model.automaton = std::move(built.automaton);
    model.output_names.clear();
    for (int i = 0; i < model.automaton->nb_outputs(); ++i)
        model.output_names.push_back(model.automaton->nom_output(i));
    if (!property_of.empty()) {
        model.property_numbers.clear();
        for (const std::string& name : model.output_names)
            model.property_numbers.push_back(property_of.at(name));
    }
    return "";
}
