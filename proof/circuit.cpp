// Translation of a model's equations, held as decision diagrams, into an and-inverter
// graph: each diagram node becomes a choice on its variable, shared through a memory of
// the nodes already translated.
#include "proof/circuit.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "automaton/automaton.h"
#include "base/stop_request.h"
#include "bdd/bdd.h"
#include "expr/wood.h"
#include "proof/equation_order.h"

namespace {

// Turns a diagram into a graph literal bottom-up: of() strips the sign from the link, of_node()
// builds the node's plain function from its two branches and remembers it, so a node reached
// twice, even with opposite signs, gives one choice. The variable literals are held by reference
// and read when a node is first translated. The constructor below depends on this: it fills them
// in equation by equation while the same translation object runs, then reads next values, outputs
// and constraints from that table.
class diagram_translation {
public:
    diagram_translation(bddpp_manager& manager, and_inverter_graph& graph,
                        const std::vector<aig_literal>& variable_literals)
        : manager_(manager), graph_(graph), variable_literals_(variable_literals) {}

    aig_literal of(const bdd& f) { return invert_if(of_node(f.node()), f.link() != 1); }

private:
    // The literal of the function that the node stands for when read normally.
    aig_literal of_node(bdd_node* node) {
        if (node == manager_.constant_node()) {
            return and_inverter_graph::true_literal;
        }
        auto known = done_.find(node);
        if (known != done_.end()) {
            return known->second;
        }
        // Link 1 reads the node without inversion, so the remembered literal fits both signs; of()
        // adds the inversion for each use.
        const bdd f(&manager_, 1, node);
        const aig_literal variable = variable_literals_[manager_.Bdd_if_index(f)];
        const aig_literal when_true = of(manager_.Bdd_then(f));
        const aig_literal when_false = of(manager_.Bdd_else(f));
        const aig_literal result = graph_.make_choice(variable, when_true, when_false);
        done_.emplace(node, result);
        return result;
    }

    bddpp_manager& manager_;
    and_inverter_graph& graph_;
    const std::vector<aig_literal>& variable_literals_;
    std::unordered_map<bdd_node*, aig_literal> done_;
};

} // namespace

// Without a blank, find gives npos and the whole name is kept; "count next" gives "count".
std::string model_name(const std::string& variable_name) {
    return variable_name.substr(0, variable_name.find(' '));
}

// Model variables are laid out as registers, next-state signals, inputs, then outputs. With 3
// registers and 2 inputs, 0 to 2 are registers, 3 to 5 their next values, 6 and 7 inputs, and
// outputs start at 8.
sequential_circuit::sequential_circuit(b_automaton& automaton) {
    bddpp_manager& manager = *automaton.manager_associe();
    const Bddexpressionwood& forest = *automaton.wood_associee();
    const int register_count = automaton.nb_state_vars();
    const long variables = manager.nb_vars();
    std::vector<aig_literal> variable_literals(variables, and_inverter_graph::false_literal);

    // An entry still 2 after etat_init marks a register that starts free; 1 means it starts true.
    std::vector<int> initial(variables, 2);
    automaton.etat_init(initial.data());
    for (int k = 0; k < register_count; ++k) {
        variable_literals[k] = graph_.add_leaf();
        registers_.push_back({model_name(manager.Name_var_by_index(k)), variable_literals[k],
                              and_inverter_graph::false_literal, initial[k] == 1, initial[k] == 2});
    }
    // These leaves must exist before any equation is translated. They include next-state signals
    // without an equation, so the loop that fills in `next` finds a leaf for them too.
    for (long variable : free_variables(automaton)) {
        variable_literals[variable] = graph_.add_leaf();
        free_signals_.push_back({model_name(manager.Name_var_by_index(variable)), variable,
                                 variable_literals[variable]});
    }
    diagram_translation translation(manager, graph_, variable_literals);
    // In this order each variable an equation reads already has its final literal. Translated too
    // early, a node would keep the false_literal placeholder, since it is remembered for good.
    for (long variable : equation_order(automaton)) {
        stop_if_requested();
        variable_literals[variable] = translation.of(forest.expression_at(variable)->bdd_exp);
    }
    for (int k = 0; k < register_count; ++k) {
        registers_[k].next = variable_literals[register_count + k];
    }
    const long first_output = 2L * register_count + automaton.nb_inputs();
    for (int j = 0; j < automaton.nb_outputs(); ++j) {
        // An output without an equation may still own a leaf because some equation reads it; it is
        // nevertheless recorded here as having no value.
        const bool defined = has_equation(automaton, first_output + j);
        outputs_.push_back(
            {automaton.nom_output(j),
             defined ? variable_literals[first_output + j] : and_inverter_graph::false_literal,
             defined});
    }
    for (long variable : automaton.constraint_variables()) {
        constraint_ = graph_.make_and(constraint_, variable_literals[variable]);
    }
    reset_steps_ = automaton.reset().steps;
    const aig_literal after_reset = reset_steps_ > 0
                                        ? variable_literals[automaton.reset().done_variable]
                                        : and_inverter_graph::true_literal;
    // Index 0 is the literal for value 0 and index 1 for value 1, as checked_value() expects. Both
    // are false while the reset is still running.
    for (const circuit_output& output : outputs_) {
        checked_values_.push_back({graph_.make_and(after_reset, invert_if(output.value, true)),
                                   graph_.make_and(after_reset, output.value)});
    }

    // The index tables are sized by the node count, so this comes after the last node is made.
    index_leaves();
}

// Neither outputs_ nor checked_values_ is filled here, so checked_value() must not be called on
// such a circuit.
sequential_circuit::sequential_circuit(and_inverter_graph graph,
                                       std::vector<circuit_register> registers,
                                       std::vector<circuit_free_signal> free_signals,
                                       aig_literal constraint, int reset_steps)
    : graph_(std::move(graph)), registers_(std::move(registers)),
      free_signals_(std::move(free_signals)), constraint_(constraint), reset_steps_(reset_steps) {
    index_leaves();
}

// Nodes that are no register, or no free signal, keep -1 in the table concerned.
void sequential_circuit::index_leaves() {
    register_of_node_.assign(graph_.node_count(), -1);
    free_signal_of_node_.assign(graph_.node_count(), -1);
    for (std::size_t k = 0; k < registers_.size(); ++k) {
        register_of_node_[node_of(registers_[k].value)] = static_cast<int>(k);
    }
    for (std::size_t i = 0; i < free_signals_.size(); ++i) {
        free_signal_of_node_[node_of(free_signals_[i].value)] = static_cast<int>(i);
    }
}

// Walks back from the roots with an explicit stack, and goes on from each register found to its
// next-state logic. If register 0's next value reads register 2, the root of register 0 gives {0,
// 2}, plus whatever register 2 depends on.
std::vector<int>
sequential_circuit::registers_in_cone(const std::vector<aig_literal>& roots) const {
    std::vector<bool> seen(graph_.node_count(), false);
    std::vector<std::uint32_t> pending(roots.size());
    std::transform(roots.begin(), roots.end(), pending.begin(), node_of);
    std::vector<int> found;
    while (!pending.empty()) {
        const std::uint32_t node = pending.back();
        pending.pop_back();
        // A node can be pushed several times before it is visited. This test also ends the walk
        // when a register depends on itself, and keeps each register single in the result.
        if (seen[node]) {
            continue;
        }
        seen[node] = true;
        if (graph_.is_and(node)) {
            pending.push_back(node_of(graph_.left(node)));
            pending.push_back(node_of(graph_.right(node)));
        } else if (register_of_node_[node] >= 0) {
            found.push_back(register_of_node_[node]);
            pending.push_back(node_of(registers_[register_of_node_[node]].next));
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}
