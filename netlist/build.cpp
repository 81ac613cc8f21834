// From a netlist to the automaton: signal roles, declaration table, covers, initial values.
#include "netlist/build.h"

#include <set>

#include "automaton/declarations.h"
#include "bdd/manager.h"
#include "blif/signal_roles.h"

namespace {

// The declarations in the form the role assignment reads: locals are the names that the
// covers use and that no other group holds.
blif_declaration_scan declarations_of(const netlist& model) {
    // The sets answer membership and merge repeats; the two lists keep one entry per latch, in
    // netlist order.
    blif_declaration_scan scan;
    scan.inputs.insert(model.inputs.begin(), model.inputs.end());
    scan.outputs.insert(model.outputs.begin(), model.outputs.end());
    for (const netlist_register& r : model.registers) {
        scan.registers.insert(r.name);
        scan.latch_inputs.insert(r.next);
        scan.register_list.push_back(r.name);
        scan.latch_input_list.push_back(r.next);
    }
    // Comes last, because a local is what the four filled groups leave over: with input a and
    // latch input n, a cover over a, b and n makes only b a local.
    for (const netlist_cover& cover : model.covers) {
        for (const std::string& name : cover.names) {
            if (!scan.inputs.count(name) && !scan.outputs.count(name) &&
                !scan.registers.count(name) && !scan.latch_inputs.count(name))
                scan.locals.insert(name);
        }
    }
    return scan;
}

// Returns the first conflict found, or an empty text, which build_automaton takes as leave to go
// on.
std::string refusal_of(const netlist& model, const blif_declaration_scan& scan) {
    for (const std::string& input : scan.inputs) {
        if (scan.outputs.count(input))
            return "signal " + input + " is both an input and an output";
    }
    // A set of its own, since scan.registers has already merged repeats: a second latch on q shows
    // only as a failed insertion here.
    std::set<std::string> registers;
    for (const netlist_register& r : model.registers) {
        if (!registers.insert(r.name).second)
            return "register " + r.name + " is on two latches";
        if (scan.inputs.count(r.name))
            return "register " + r.name + " is also an input";
    }
    std::set<std::string> defined;
    for (const netlist_cover& cover : model.covers) {
        // The last name of a cover is the signal it defines; the names before it are only read, so
        // inputs and registers may stand there.
        const std::string& name = cover.names.back();
        if (scan.inputs.count(name))
            return "input " + name + " is defined by logic";
        if (scan.registers.count(name))
            return "register " + name + " is defined by logic as well as by its latch";
        if (!defined.insert(name).second)
            return "signal " + name + " is defined twice";
    }
    for (const std::string& name : model.constraints) {
        // A local may be a name that covers only read, so being defined is asked as well.
        if (!scan.locals.count(name) || !defined.count(name))
            return "constraint " + name + " is no signal of the model's logic";
    }
    return "";
}

} // namespace

built_automaton build_automaton(const netlist& model) {
    built_automaton built;
    const blif_declaration_scan scan = declarations_of(model);
    built.refusal = refusal_of(model, scan);
    if (!built.refusal.empty())
        return built;
    model_signal_roles roles = assign_signal_roles(scan);
    if (!roles.refusal.empty()) {
        built.refusal = roles.refusal;
        return built;
    }

    b_autom_dec declarations(roles.register_vars, roles.next_state_vars, roles.inputs,
                             roles.outputs, roles.locals);
    Bddexpressionwood* forest = declarations.wood_associee();
    const auto file = [forest](const std::vector<std::string>& names, const cover_rows& rows) {
        class_equation_blif equation;
        equation.add_vars({names.begin(), names.end()});
        equation.add_pla(rows);
        equation.bddexpression_convert(forest);
    };
    for (const netlist_cover& cover : model.covers)
        file(cover.names, cover.rows);
    // A signal with several roles has a variable for each; the single row 1 1 gives the target 1
    // when its source is 1, so that the target follows it.
    for (const buffer_equation& buffer : roles.buffers)
        file({buffer.source, buffer.target}, {{1, 1}});

    // One slot per register variable, in the order of the registers' variables.
    std::vector<int> initial(model.registers.size() + 1, 0);
    for (const netlist_register& r : model.registers) {
        // The slot comes from the variable's number, not from the latch's place in the netlist, as
        // the two orders may differ. With 3 registers the slots are 0 to 3, so a number above 3
        // would write outside the vector.
        const int index = declarations.ident_associe(roles.register_variable.at(r.name));
        initial[static_cast<std::size_t>(index)] = static_cast<int>(r.initial);
    }
    bddpp_manager* manager = declarations.manager_associe();
    built.automaton = std::make_unique<b_automaton>(&declarations, initial.data(),
                                                    manager->Bdd_one(), manager->Bdd_zero());
    std::vector<long> constraints;
    // Constraints can be looked up by their own name because refusal_of let only locals through; a
    // register goes through roles.register_variable instead.
    for (const std::string& name : model.constraints)
        constraints.push_back(declarations.ident_associe(name));
    built.automaton->set_constraint_variables(std::move(constraints));
    return built;
}
