// A loaded model as a sequential circuit over an and-inverter graph: registers with their
// initial values (or none: such a register starts free) and next-state logic, free signals (the
// inputs, and every signal without an equation that the logic reads, chosen anew at each step) and
// outputs. An output without an equation never has a value. Built once per model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "proof/aig.h"

class b_automaton;

struct circuit_register {
    std::string name; // the model's own name
    aig_literal value;
    aig_literal next; // the value after the step
    bool initial;
    bool starts_free; // every value is an initial one; `initial` is then not read
};

struct circuit_free_signal {
    std::string name; // the model's own name
    long variable;    // the model's variable index
    aig_literal value;
};

struct circuit_output {
    std::string name;
    aig_literal value; // false_literal when the output has no value
    bool has_value;    // false when no equation defines the output
};

class sequential_circuit {
public:
    // Translates the model's equations (decision diagrams) into the graph.
    explicit sequential_circuit(b_automaton& automaton);
    // A circuit made directly on a graph, without outputs: a smaller copy of a model's
    // circuit that the engines work on (proof/preprocess.h).
    sequential_circuit(and_inverter_graph graph, std::vector<circuit_register> registers,
                       std::vector<circuit_free_signal> free_signals, aig_literal constraint,
                       int reset_steps);

    const and_inverter_graph& graph() const { return graph_; }
    const std::vector<circuit_register>& registers() const { return registers_; }
    const std::vector<circuit_free_signal>& free_signals() const { return free_signals_; }
    const std::vector<circuit_output>& outputs() const { return outputs_; }
    // True on the steps where every invariant constraint holds (true_literal without any): a
    // run is one of the model's only while it stays true.
    aig_literal constraint() const { return constraint_; }
    // The steps of reset at the start of every run (0 without reset), on which no output is
    // looked at, and the literal true on the transitions that give output `output` the
    // value `value` after them.
    int reset_steps() const { return reset_steps_; }
    aig_literal checked_value(int output, bool value) const {
        return checked_values_[static_cast<std::size_t>(output)][value ? 1 : 0];
    }

    // The register or free signal that a leaf stands for, or -1.
    int register_of(std::uint32_t node) const { return register_of_node_[node]; }
    int free_signal_of(std::uint32_t node) const { return free_signal_of_node_[node]; }

    // The registers the roots depend on through any number of steps, in increasing order:
    // the sequential cone of influence.
    std::vector<int> registers_in_cone(const std::vector<aig_literal>& roots) const;

private:
    void index_leaves();

    and_inverter_graph graph_;
    std::vector<circuit_register> registers_;
    std::vector<circuit_free_signal> free_signals_;
    std::vector<circuit_output> outputs_;
    aig_literal constraint_ = and_inverter_graph::true_literal;
    int reset_steps_ = 0;
    std::vector<std::array<aig_literal, 2>> checked_values_; // by output: value 0, value 1
    std::vector<int> register_of_node_;
    std::vector<int> free_signal_of_node_;
};

// A name as the model writes it: the part before the first blank. Signals that play two
// roles get internal variable names made of the model's name, a blank and the role.
std::string model_name(const std::string& variable_name);
