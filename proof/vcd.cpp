// Writing of a Value Change Dump: declarations, the values at time 0, then only changes;
// a last time stamp closes the last step.
#include "proof/vcd.h"

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

#include "netlist/reset.h"
#include "proof/bus_grouping.h"
#include "proof/circuit.h"
#include "proof/trace.h"

namespace {

// Short identifiers made of the printable characters '!' to '~'.
std::string identifier(std::size_t number) {
    std::string code;
    do {
        code += static_cast<char>('!' + number % 94);
        number /= 94;
    } while (number > 0);
    return code;
}

// A bit's value at a step: '0', '1', or 'x' for an output that has no value.
struct vcd_bit {
    std::string name;
    std::function<char(const trace_step&)> value;
};

// One variable of the dump: a lone bit, or a bus of bits, the most significant first.
struct vcd_signal {
    signal_group group;
    std::vector<vcd_bit> bits;
};

char digit(bool value) {
    return value ? '1' : '0';
}

// The signal's value as the dump writes it: the bit alone, or `b` and the bus's bits.
std::string value_of(const vcd_signal& signal, const trace_step& step) {
    std::string value = signal.group.bus ? "b" : "";
    for (const vcd_bit& bit : signal.bits) {
        value += bit.value(step);
    }
    return value;
}

std::vector<vcd_signal> signals_of(const sequential_circuit& circuit) {
    // The bits of each kind, a name that an earlier kind has taken left out, each kind then
    // grouped into buses on its own.
    std::vector<std::vector<vcd_bit>> kinds(3);
    std::map<std::string, bool> named;
    auto add = [&](std::size_t kind, const std::string& name,
                   std::function<char(const trace_step&)> value) {
        if (named.emplace(name, true).second) {
            kinds[kind].push_back({name, std::move(value)});
        }
    };
    for (std::size_t k = 0; k < circuit.registers().size(); ++k) {
        if (is_reset_counter(circuit.registers()[k].name)) {
            continue;
        }
        add(0, circuit.registers()[k].name,
            [k](const trace_step& s) { return digit(s.registers[k]); });
    }
    for (std::size_t i = 0; i < circuit.free_signals().size(); ++i) {
        add(1, circuit.free_signals()[i].name,
            [i](const trace_step& s) { return digit(s.free_values[i]); });
    }
    for (std::size_t j = 0; j < circuit.outputs().size(); ++j) {
        const bool has_value = circuit.outputs()[j].has_value;
        add(2, circuit.outputs()[j].name,
            [j, has_value](const trace_step& s) { return has_value ? digit(s.outputs[j]) : 'x'; });
    }
    std::vector<vcd_signal> signals;
    for (const std::vector<vcd_bit>& bits : kinds) {
        std::vector<std::string> names(bits.size());
        std::transform(bits.begin(), bits.end(), names.begin(),
                       [](const vcd_bit& bit) { return bit.name; });
        for (signal_group& group : grouped_bits(names)) {
            vcd_signal signal{std::move(group), {}};
            for (std::size_t position : signal.group.bits) {
                signal.bits.push_back(bits[position]);
            }
            signals.push_back(std::move(signal));
        }
    }
    return signals;
}

} // namespace

void write_vcd(std::ostream& out, const sequential_circuit& circuit, const trace& run,
               const std::string& scope) {
    std::string module = scope.empty() ? std::string("model") : scope;
    std::replace_if(
        module.begin(), module.end(),
        [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }, '_');
    const std::vector<vcd_signal> signals = signals_of(circuit);
    out << "$version trelvane-check $end\n"
        << "$timescale 1ns $end\n"
        << "$scope module " << module << " $end\n";
    for (std::size_t s = 0; s < signals.size(); ++s) {
        const signal_group& group = signals[s].group;
        out << "$var wire " << group.bits.size() << ' ' << identifier(s) << ' ' << group.name;
        if (group.bus) {
            out << " [" << group.high << ':' << group.low << ']';
        }
        out << " $end\n";
    }
    // A run from reset: the marker is 1 on the reset steps, before the run that counts.
    const std::string marker = identifier(signals.size());
    if (run.reset_steps > 0) {
        out << "$comment reset steps: " << run.reset_steps
            << ", from time 0, marked by reset_steps $end\n"
            << "$var wire 1 " << marker << " reset_steps $end\n";
    }
    out << "$upscope $end\n$enddefinitions $end\n";

    std::vector<std::string> shown(signals.size());
    for (std::size_t t = 0; t < run.steps.size(); ++t) {
        out << '#' << t << '\n';
        if (t == 0) {
            out << "$dumpvars\n";
        }
        if (run.reset_steps > 0 && (t == 0 || t == static_cast<std::size_t>(run.reset_steps))) {
            out << digit(t == 0) << marker << '\n';
        }
        for (std::size_t s = 0; s < signals.size(); ++s) {
            const std::string value = value_of(signals[s], run.steps[t]);
            if (value != shown[s]) {
                out << value << (signals[s].group.bus ? " " : "") << identifier(s) << '\n';
                shown[s] = value;
            }
        }
        if (t == 0) {
            out << "$end\n";
        }
    }
    out << '#' << run.steps.size() << '\n';
}
