// Random gate-level circuits, their models and their explicit simulation.
#include "random_netlist.h"


namespace {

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
        break;
    }
    return !a;
}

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
        break;
    }
    return m->Bdd_not(a);
}

std::string numbered(const char* prefix, int n) {
    return prefix + (n < 10 ? "0" + std::to_string(n) : std::to_string(n));
}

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
        circuit.locals.push_back(random_gate(circuit.registers + circuit.inputs + j));
    }
    return circuit;
}

netlist random_netlist(std::uint32_t seed) {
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
    for (const std::string& name : names) {
        values.push_back(model->var(name));
    }
    auto function = [&](const gate& g) {
        return apply(m, g.kind, values[g.left], values[g.right]);
    };
    const int first_local = circuit.registers + circuit.inputs;
    for (std::size_t j = 0; j < circuit.locals.size(); ++j) {
        model->define(names[first_local + j], function(circuit.locals[j]));
    }
    for (int k = 0; k < circuit.registers; ++k) {
        model->define("n" + std::to_string(k), function(circuit.next_states[k]));
    }
    for (std::size_t j = 0; j < circuit.outputs.size(); ++j) {
        model->define("o" + std::to_string(j), function(circuit.outputs[j]));
    }
    return model;
}

step_result simulate_step(const netlist& circuit, unsigned state, unsigned inputs) {
    std::vector<bool> value;
    for (int k = 0; k < circuit.registers; ++k) {
        value.push_back((state >> k) & 1U);
    }
    for (int j = 0; j < circuit.inputs; ++j) {
        value.push_back((inputs >> j) & 1U);
    }
    auto compute = [&value](const gate& g) { return apply(g.kind, value[g.left], value[g.right]); };
    for (const gate& g : circuit.locals) {
        value.push_back(compute(g));
    }
    step_result result{0, {}};
    for (int k = 0; k < circuit.registers; ++k) {
        if (compute(circuit.next_states[k])) {
            result.next_state |= 1U << k;
        }
    }
    for (const gate& g : circuit.outputs) {
        result.outputs.push_back(compute(g));
    }
    return result;
}
