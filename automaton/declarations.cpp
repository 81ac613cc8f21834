// Building the declaration table and creating the model's variables in layout order.
#include "automaton/declarations.h"

#include "base/process.h"
#include "bdd/manager.h"
#include "expr/expression.h"
#include "expr/wood.h"

#include <iostream>
#include <map>

namespace {

enum class place { state, next_state, input, output, local };

const char* place_word(place p) {
    switch (p) {
    case place::state:
        return "register";
    case place::next_state:
        return "next";
    case place::input:
        return "input";
    case place::output:
        return "output";
    case place::local:
        break;
    }
    return "local";
}

// Registers and inputs must stay free variables; the other places can be defined.
bool is_free(place p) {
    return p == place::state || p == place::input;
}

struct layout_entry {
    std::string name;
    place where;
    std::string variable;
    std::size_t owner;
};

} // namespace

b_autom_dec::b_autom_dec(std::list<std::string>& registers, std::list<std::string>& next_states,
                         std::set<std::string>& inputs, std::set<std::string>& outputs,
                         std::set<std::string>& locals)
    : state_var_names(registers.begin(), registers.end()),
      next_state_var_names(next_states.begin(), next_states.end()),
      input_names(inputs.begin(), inputs.end()), output_names(outputs.begin(), outputs.end()),
      local_names(locals.begin(), locals.end()), nb_state_vars(static_cast<int>(registers.size())),
      nb_inputs(static_cast<int>(inputs.size())), nb_outputs(static_cast<int>(outputs.size())),
      nb_locals(static_cast<int>(locals.size())) {
    if (next_states.size() != registers.size()) {
        std::cerr << "Parameters error in b_autom_dec::b_autom_dec(sets)\n";
        end_process(1);
    }
    wood = new Bddexpressionwood(new bddpp_manager());
    wood->own_manager();
    create_variables();
}

b_autom_dec::~b_autom_dec() {
    if (!forest_taken)
        delete wood;
}

bddpp_manager* b_autom_dec::manager_associe() const {
    return wood->manager_associe();
}

int b_autom_dec::ident_associe(const std::string& name) const {
    return static_cast<int>(manager_associe()->Index_var_by_name(name));
}

void b_autom_dec::create_variables() {
    std::vector<layout_entry> layout;
    auto add = [&layout](const std::vector<std::string>& names, place where) {
        for (const std::string& name : names)
            layout.push_back({name, where, name, layout.size()});
    };
    add(state_var_names, place::state);
    add(next_state_var_names, place::next_state);
    add(input_names, place::input);
    add(output_names, place::output);
    add(local_names, place::local);

    std::map<std::string, std::size_t> owner_of;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        auto [it, first] = owner_of.emplace(layout[i].name, i);
        if (!first && !is_free(layout[it->second].where) && is_free(layout[i].where))
            it->second = i;
    }
    std::set<std::string> taken;
    for (const layout_entry& entry : layout)
        taken.insert(entry.name);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        layout_entry& entry = layout[i];
        entry.owner = owner_of[entry.name];
        if (entry.owner == i)
            continue;
        entry.variable = entry.name + "@" + place_word(entry.where);
        while (!taken.insert(entry.variable).second)
            entry.variable += "'";
    }

    std::vector<bdd> variables;
    for (const layout_entry& entry : layout)
        variables.push_back(wood->New_var_last(entry.variable));
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const layout_entry& entry = layout[i];
        if (entry.owner != i && !is_free(entry.where))
            new Bddexpression(entry.variable, wood, variables[i], variables[entry.owner], 0, 0);
    }
}
