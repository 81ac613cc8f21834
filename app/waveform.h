// A trace as the window draws it: one signal per bit of a Value Change Dump written by the
// proof engine (proof/vcd.h), one value per step, and the bits grouped back into buses.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "proof/bus_grouping.h"

// What a signal is in the model, as the trace window groups them.
enum class signal_role { output, input, state };

struct waveform {
    std::vector<std::string> names;
    std::vector<signal_role> roles; // by signal; state until arranged
    // By signal, one character per step: '0', '1', or 'x' where the signal has no value.
    std::vector<std::string> values;
    std::size_t steps = 0;

    // The row of the signal of that name, or -1.
    int row_of(const std::string& name) const;
};

// Reads the dump; nothing when it is not one (no declarations or no time stamps). Each time
// stamp opens a step, and the last one closes the last step. A vector variable `name [hi:lo]`
// gives one signal per bit, `name[hi]` to `name[lo]`.
std::optional<waveform> read_vcd(const std::string& text);

// The rows in the order a reader wants them: the checked output first, then the other
// outputs, the inputs, and the registers with any other signal, each group in the dump's
// order; each row with its role.
waveform arranged(const waveform& wave, const std::string& checked,
                  const std::vector<std::string>& outputs, const std::vector<std::string>& inputs);

// A row of the trace window: a lone bit, or a bus whose bits can be shown below it. The
// positions of `signals` are the waveform's signals.
struct waveform_group {
    signal_group signals;
    signal_role role;
};

// The signals of an arranged waveform, each role's bits grouped into buses on their own, in
// the waveform's order.
std::vector<waveform_group> grouped(const waveform& wave);

// A bus's value at a step in hexadecimal, the highest bit first: one digit per four bits,
// x for a digit where a bit has no value.
std::string hexadecimal_value(const waveform& wave, const signal_group& bus, std::size_t step);
