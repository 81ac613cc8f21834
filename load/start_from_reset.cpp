// The automaton of a loaded model made again with or without its reset phase.
#include "load/start_from_reset.h"

#include "bdd/manager.h"
#include "netlist/load_result.h"

std::string start_from_reset(blif_load_result& model, const reset_request& request) {
    if (!model.model)
        return request.input.empty() ? ""
                                     : "--reset needs a model in Verilog, AIGER or standard "
                                       "BLIF: this one is read as the BLIF subset";
    // A copy takes the reset phase; model.model stays the netlist as read, so a later call with
    // another request, or with none, does not add to an earlier phase.
    netlist changed = *model.model;
    if (!request.input.empty()) {
        const std::string refusal = add_reset_phase(changed, request);
        if (!refusal.empty())
            return refusal;
    }
    // Built apart, so that a netlist that fails to load leaves model untouched.
    blif_load_result rebuilt;
    load_netlist(changed, "the model started from reset", rebuilt);
    if (!rebuilt.loaded)
        return rebuilt.message;
    if (!request.input.empty()) {
        // Variable numbers are asked of the rebuilt automaton's own manager, since the phase is
        // set on that automaton and not on the old one.
        bddpp_manager* manager = rebuilt.automaton->manager_associe();
        reset_phase phase;
        phase.steps = request.steps;
        phase.done_variable = manager->Index_var_by_name(reset_done_name);
        phase.input_variable = manager->Index_var_by_name(request.input);
        phase.active_high = request.active_high;
        phase.hold_inactive = request.hold_inactive;
        rebuilt.automaton->set_reset(phase);
    }
    // The netlist keeps its properties; the automaton may list them in another order.
    model.automaton = std::move(rebuilt.automaton);
    // An output's index must find its name and its property at the same place, so both lists
    // change with the automaton.
    model.output_names = std::move(rebuilt.output_names);
    model.properties = std::move(rebuilt.properties);
    return "";
}
