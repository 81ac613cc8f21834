// Role assignment for the scanned names of a model, with buffer equations where a name
// serves two roles.
#include "blif/signal_roles.h"

std::string next_state_name(const std::string& register_name) {
    return register_name + " (next)";
}

std::string register_variable_name(const std::string& register_name) {
    return register_name + " (register)";
}

namespace {

// A model this layout cannot hold: a register on two `.latch` lines, or a register that is
// also a primary input (its value would be both chosen freely and kept from the last step).
std::string refusal_of(const blif_declaration_scan& scan) {
    std::set<std::string> seen;
    for (const std::string& name : scan.register_list) {
        if (!seen.insert(name).second)
            return "PARSING ERROR: register " + name + " is on more than one .latch line !";
        if (scan.inputs.count(name))
            return "PARSING ERROR: register " + name + " is also an input !";
    }
    return "";
}

} // namespace

model_signal_roles assign_signal_roles(const blif_declaration_scan& scan) {
    model_signal_roles roles;
    roles.refusal = refusal_of(scan);
    if (!roles.refusal.empty())
        return roles;
    roles.inputs = scan.inputs;
    roles.outputs = scan.outputs;
    roles.locals = scan.locals;

    std::map<std::string, int> latches_fed;
    for (const std::string& name : scan.latch_input_list)
        ++latches_fed[name];
    const auto has_role = [&scan](const std::string& name) {
        return scan.registers.count(name) || scan.inputs.count(name) || scan.outputs.count(name);
    };

    for (const std::string& name : scan.registers)
        roles.locals.erase(name);

    auto next = scan.latch_input_list.begin();
    for (const std::string& reg : scan.register_list) {
        const std::string& source = *next++;
        std::string reg_var = reg;
        if (scan.outputs.count(reg)) {
            reg_var = register_variable_name(reg);
            roles.buffers.push_back({reg, reg_var});
        }
        roles.register_variable[reg] = reg_var;
        roles.register_vars.push_back(reg_var);

        if (has_role(source) || latches_fed[source] > 1) {
            roles.next_state_vars.push_back(next_state_name(reg));
            roles.buffers.push_back({next_state_name(reg), source});
            if (!has_role(source))
                roles.locals.insert(source);
        } else {
            roles.next_state_vars.push_back(source);
            roles.locals.erase(source);
        }
    }
    return roles;
}
