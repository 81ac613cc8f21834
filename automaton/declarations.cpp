// Building the declaration table and creating the model's variables in layout order.
#include "automaton/declarations.h"

#include "base/process.h"
#include "bdd/manager.h"
#include "expr/wood.h"

#include <iostream>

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

// A name already created returns its variable and takes no index of its own, so every
// later name moves down by one. The front end gives each role of a signal its own name, so
// this happens only for tables built by hand.
void b_autom_dec::create_variables() {
    for (const auto* group :
         {&state_var_names, &next_state_var_names, &input_names, &output_names, &local_names}) {
        for (const std::string& name : *group)
            wood->New_var_last(name);
    }
}
