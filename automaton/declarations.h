// The declaration table of a model: its signal names in five groups, and the manager,
// forest and variables it creates for them in the fixed layout the automaton relies on.
#pragma once

#include <list>
#include <set>
#include <string>
#include <vector>

class Bddexpressionwood;
class bddpp_manager;

// With R registers, I inputs and O outputs: register k is variable k, its next-state
// signal R + k, input j 2R + j, output j 2R + I + j, then the locals. Inputs, outputs and
// locals are in increasing byte order. The layout holds when every name occurs once over
// the five groups (the BLIF front end gives each role of a signal its own name).
class b_autom_dec {
public:
    // Ends the process with status 1 when the two register lists differ in length.
    b_autom_dec(std::list<std::string>& registers, std::list<std::string>& next_states,
                std::set<std::string>& inputs, std::set<std::string>& outputs,
                std::set<std::string>& locals);
    // Deletes the forest (and with it the manager) unless an automaton took it.
    ~b_autom_dec();
    b_autom_dec(const b_autom_dec&) = delete;
    b_autom_dec& operator=(const b_autom_dec&) = delete;

    bddpp_manager* manager_associe() const;
    Bddexpressionwood* wood_associee() const { return wood; }
    // The variable index of the name, -1 when no variable has it.
    int ident_associe(const std::string& name) const;

    std::vector<std::string> state_var_names;
    std::vector<std::string> next_state_var_names;
    std::vector<std::string> input_names;
    std::vector<std::string> output_names;
    std::vector<std::string> local_names;
    int nb_state_vars;
    int nb_inputs;
    int nb_outputs;
    int nb_locals;

private:
    friend class b_automaton;
    void create_variables();

    Bddexpressionwood* wood = nullptr;
    bool forest_taken = false;
};
