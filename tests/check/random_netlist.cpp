// Random gate-level circuits, their models and their explicit simulation.
#include "random_netlist.h"

#include <algorithm>

namespace {

// NOT and undefined share the fall-through below the switch, so an undefined gate would come out
// as NOT of its left operand. The callers in this file test defined() first.
bool apply(gate_kind kind, bool a, bool b) {
    switch (kind) {
    case gate_kind::and_gate:
        return a && b;
    case gate_kind::or_gate:
        return a || b;
    case gate_kind::xor_gate:
        return a != b;
    case gate_kind::nand_gate:
        return !(a && b);
    case gate_kind::and_not_gate:
        return a && !b;
    case gate_kind::not_gate:
    case gate_kind::undefined:
        break;
    }
    return !a;
}

// Symbolic twin of the boolean version above. The two must agree gate for gate, because the tests
// compare the model built from this one with the simulation run on the other.
bdd apply(bddpp_manager* m, gate_kind kind, const bdd& a, const bdd& b) {
    switch (kind) {
    case gate_kind::and_gate:
        return m->Bdd_and(a, b);
    case gate_kind::or_gate:
        return m->Bdd_or(a, b);
    case gate_kind::xor_gate:
        return m->Bdd_xor(a, b);
    case gate_kind::nand_gate:
        return m->Bdd_not(m->Bdd_and(a, b));
    case gate_kind::and_not_gate:
        return m->Bdd_and(a, m->Bdd_not(b));
    case gate_kind::not_gate:
    case gate_kind::undefined:
        break;
    }
    return m->Bdd_not(a);
}

// The zero keeps name order equal to number order up to 99: the locals go through a sorted
// std::set, where "g10" would come before "g2" but comes after "g02".
std::string numbered(const char* prefix, int n) {
    return prefix + (n < 10 ? "0" + std::to_string(n) : std::to_string(n));
}

// The position in the result is the signal number, so a gate's left and right index this list
// directly.
std::vector<std::string> signal_names(const netlist& circuit) {
    std::vector<std::string> names;
    for (int k = 0; k < circuit.registers; ++k) {
        names.push_back("r" + std::to_string(k));
    }
    for (int j = 0; j < circuit.inputs; ++j) {
        names.push_back("i" + std::to_string(j));
    }
    for (std::size_t j = 0; j < circuit.locals.size(); ++j) {
        names.push_back(numbered("g", static_cast<int>(j)));
    }
    return names;
}

} // namespace

gate netlist_draws::random_gate(int signals) {
    // The range 0 to 5 ends at not_gate and leaves undefined out. The braces fix the draw order as
    // kind, left, right; function-call parentheses would not, and a seed could then give different
    // circuits. Both operands may be the same signal, and NOT still draws a right operand that it
    // ignores. At least one signal must exist, or the range is empty.
    return gate{static_cast<gate_kind>(pick(0, 5)), pick(0, signals - 1), pick(0, signals - 1)};
}

netlist netlist_draws::first_signals(std::pair<int, int> registers, std::pair<int, int> inputs,
                                     std::pair<int, int> locals) {
    netlist circuit;
    circuit.registers = pick(registers.first, registers.second);
    circuit.inputs = pick(inputs.first, inputs.second);
    for (int k = 0; k < circuit.registers; ++k) {
        circuit.initial_values.push_back(pick(0, 1));
    }
    const int count = pick(locals.first, locals.second);
    for (int j = 0; j < count; ++j) {
        // A local may read registers, inputs and the locals before it, so there are no cycles and
        // one pass in order computes them all. With 2 registers and 1 input, the first local draws
        // from signals 0 to 2, the second from 0 to 3.
        circuit.locals.push_back(random_gate(circuit.registers + circuit.inputs + j));
    }
    return circuit;
}

namespace {

bool defined(const gate& g) {
    return g.kind != gate_kind::undefined;
}

// One .names block: the truth table of the gate over its distinct operands.
std::string names_block(const gate& g, const std::vector<std::string>& names,
                        const std::string& target) {
    // A gate fed twice by one signal, or a NOT, gets a single input column.
    std::vector<int> operands{g.left};
    if (g.right != g.left && g.kind != gate_kind::not_gate) {
        operands.push_back(g.right);
    }
    std::string rows;
    for (unsigned values = 0; values < (1U << operands.size()); ++values) {
        // For a NOT whose right operand is another signal, that operand reads bit 1, which is 0 in
        // both rows and is ignored by the gate.
        auto value_of = [&](int signal) {
            return signal == operands[0] ? (values & 1U) != 0 : (values & 2U) != 0;
        };
        // Rows are written just where the gate is true, with bit 0, the left operand, first. For
        // and_not_gate, values 1 means left 1 and right 0, giving the single row "10 1".
        if (apply(g.kind, value_of(g.left), value_of(g.right))) {
            for (std::size_t k = 0; k < operands.size(); ++k) {
                rows += ((values >> k) & 1U) != 0 ? '1' : '0';
            }
            rows += " 1\n";
        }
    }
    std::string block = ".names";
    for (int signal : operands) {
        block += " " + names[static_cast<std::size_t>(signal)];
    }
    // A gate that is true nowhere, such as the XOR of a signal with itself, keeps its header
    // without rows. That defines it as constant 0, which differs from having no block.
    return block + " " + target + "\n" + rows;
}

} // namespace

netlist random_netlist(std::uint32_t seed, netlist_gaps gaps) {
    netlist_draws draws(seed);
    netlist circuit = draws.first_signals({1, 4}, {1, 3}, {1, 8});
    const int signals =
        circuit.registers + circuit.inputs + static_cast<int>(circuit.locals.size());
    for (int k = 0; k < circuit.registers; ++k) {
        circuit.next_states.push_back(draws.random_gate(signals));
    }
    const int outputs = draws.pick(1, 3);
    for (int j = 0; j < outputs; ++j) {
        circuit.outputs.push_back(draws.random_gate(signals));
    }
    if (gaps.free_initial_values) {
        for (int& value : circuit.initial_values) {
            // One register in four becomes free on average. The draw is made for each register,
            // whatever its current value.
            value = draws.pick(0, 3) == 0 ? 2 : value;
        }
    }
    if (gaps.missing_definitions) {
        // The second number is the top of the draw: one local in six, one next-state signal in
        // five and one output in four lose their definition on average. Just the kind changes; the
        // operands stay. These draws follow those for the initial values, so the signals chosen
        // for a seed can depend on both options.
        const std::pair<std::vector<gate>*, int> groups[] = {
            {&circuit.locals, 5}, {&circuit.next_states, 4}, {&circuit.outputs, 3}};
        for (const auto& [gates, odds] : groups) {
            for (gate& g : *gates) {
                if (draws.pick(0, odds) == 0) {
                    g.kind = gate_kind::undefined;
                }
            }
        }
    }
    return circuit;
}

std::unique_ptr<test_model> build_model(const netlist& circuit) {
    const std::vector<std::string> names = signal_names(circuit);
    std::vector<latch_line> latches;
    for (int k = 0; k < circuit.registers; ++k) {
        latches.push_back({names[k], "n" + std::to_string(k), circuit.initial_values[k]});
    }
    std::set<std::string> inputs(names.begin() + circuit.registers,
                                 names.begin() + circuit.registers + circuit.inputs);
    std::set<std::string> locals(names.begin() + circuit.registers + circuit.inputs, names.end());
    std::set<std::string> outputs;
    for (std::size_t j = 0; j < circuit.outputs.size(); ++j) {
        outputs.insert("o" + std::to_string(j));
    }
    auto model = std::make_unique<test_model>(latches, inputs, outputs, locals);

    bddpp_manager* m = model->manager();
    std::vector<bdd> values;
    // Filled in signal-number order, so gate operands index it directly.
    for (const std::string& name : names) {
        values.push_back(model->var(name));
    }
    // Operands are the variables of the signals, locals included: an equation that reads a local
    // mentions its variable, not the local's own function.
    auto function = [&](const gate& g) {
        return apply(m, g.kind, values[g.left], values[g.right]);
    };
    const int first_local = circuit.registers + circuit.inputs;
    for (std::size_t j = 0; j < circuit.locals.size(); ++j) {
        // An undefined signal is declared above but gets no equation, which is how the gap reaches
        // the model.
        if (defined(circuit.locals[j])) {
            model->define(names[first_local + j], function(circuit.locals[j]));
        }
    }
    for (int k = 0; k < circuit.registers; ++k) {
        if (defined(circuit.next_states[k])) {
            model->define("n" + std::to_string(k), function(circuit.next_states[k]));
        }
    }
    for (std::size_t j = 0; j < circuit.outputs.size(); ++j) {
        if (defined(circuit.outputs[j])) {
            model->define("o" + std::to_string(j), function(circuit.outputs[j]));
        }
    }
    return model;
}

bool has_gaps(const netlist& circuit) {
    const auto undefined = [](const std::vector<gate>& gates) {
        return std::any_of(gates.begin(), gates.end(), [](const gate& g) { return !defined(g); });
    };
    return undefined(circuit.locals) || undefined(circuit.next_states) ||
           undefined(circuit.outputs) ||
           std::count(circuit.initial_values.begin(), circuit.initial_values.end(), 2) > 0;
}

std::string blif_text(const netlist& circuit) {
    const std::vector<std::string> names = signal_names(circuit);
    std::string text = ".model random\n.inputs";
    for (int j = 0; j < circuit.inputs; ++j) {
        text += " " + names[static_cast<std::size_t>(circuit.registers + j)];
    }
    text += "\n.outputs";
    for (std::size_t j = 0; j < circuit.outputs.size(); ++j) {
        text += " o" + std::to_string(j);
    }
    text += "\n";
    for (int k = 0; k < circuit.registers; ++k) {
        // BLIF puts the next-state signal before the register, the reverse of the latch_line built
        // in build_model.
        text += ".latch n" + std::to_string(k) + " " + names[static_cast<std::size_t>(k)] + " " +
                std::to_string(circuit.initial_values[k]) + "\n";
    }
    const int first_local = circuit.registers + circuit.inputs;
    for (std::size_t j = 0; j < circuit.locals.size(); ++j) {
        if (defined(circuit.locals[j])) {
            text += names_block(circuit.locals[j], names, names[first_local + j]);
        }
    }
    for (int k = 0; k < circuit.registers; ++k) {
        if (defined(circuit.next_states[k])) {
            text += names_block(circuit.next_states[k], names, "n" + std::to_string(k));
        }
    }
    for (std::size_t j = 0; j < circuit.outputs.size(); ++j) {
        if (defined(circuit.outputs[j])) {
            text += names_block(circuit.outputs[j], names, "o" + std::to_string(j));
        }
    }
    return text + ".end\n";
}

// This must count the same signals for which simulate_step takes a bit. Random netlists have at
// most 3 inputs and 8 locals, so at most 11 bits.
int free_value_count(const netlist& circuit) {
    return circuit.inputs +
           static_cast<int>(std::count_if(circuit.locals.begin(), circuit.locals.end(),
                                          [](const gate& g) { return !defined(g); }));
}

unsigned open_registers(const netlist& circuit) {
    unsigned open = 0;
    for (int k = 0; k < circuit.registers; ++k) {
        if (!defined(circuit.next_states[k])) {
            open |= 1U << k;
        }
    }
    return open;
}

std::vector<unsigned> initial_states(const netlist& circuit) {
    // After pass k the list holds each combination for registers 0 to k. Initial values 2, 1, 2
    // give {0, 1}, then {2, 3}, then {2, 3, 6, 7}.
    std::vector<unsigned> states{0};
    for (int k = 0; k < circuit.registers; ++k) {
        // The size is taken before the loop because a free register appends to the list; the
        // copies already have their bit set and must not be visited again.
        const std::size_t known = states.size();
        for (std::size_t i = 0; i < known; ++i) {
            if (circuit.initial_values[k] == 2) {
                states.push_back(states[i] | 1U << k);
            } else if (circuit.initial_values[k] == 1) {
                states[i] |= 1U << k;
            }
        }
    }
    return states;
}

step_result simulate_step(const netlist& circuit, unsigned state, unsigned free_values) {
    std::vector<bool> value;
    for (int k = 0; k < circuit.registers; ++k) {
        value.push_back((state >> k) & 1U);
    }
    int free = 0;
    // Each call uses up the next bit, so the order of calls decides which signal gets which bit.
    // It must match the order in which callers number the free values: inputs first, then
    // undefined locals.
    auto next_free = [&]() { return ((free_values >> free++) & 1U) != 0; };
    for (int j = 0; j < circuit.inputs; ++j) {
        value.push_back(next_free());
    }
    auto compute = [&value](const gate& g) { return apply(g.kind, value[g.left], value[g.right]); };
    for (const gate& g : circuit.locals) {
        // The conditional evaluates one arm, so a defined local takes no bit. With one input, g00
        // defined and g01 undefined, bit 0 is the input and bit 1 is g01. Appending in order also
        // ensures that the operands of a local are already present when it is computed.
        value.push_back(defined(g) ? compute(g) : next_free());
    }
    step_result result{0, {}};
    for (int k = 0; k < circuit.registers; ++k) {
        // Next states are computed from the old state held in value, so all registers change
        // together.
        if (defined(circuit.next_states[k]) && compute(circuit.next_states[k])) {
            result.next_state |= 1U << k;
        }
    }
    for (const gate& g : circuit.outputs) {
        result.outputs.push_back(defined(g) ? compute(g) : 2);
    }
    return result;
}
