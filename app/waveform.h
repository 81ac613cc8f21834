// A trace as the window draws it: one row per signal of a Value Change Dump written by the
// proof engine (proof/vcd.h), one value per step.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct waveform {
    std::vector<std::string> names;
    // By signal, one character per step: '0', '1', or 'x' where the signal has no value.
    std::vector<std::string> values;
    std::size_t steps = 0;

    // The row of the signal of that name, or -1.
    int row_of(const std::string& name) const;
};

// Reads the dump; nothing when it is not one (no declarations or no time stamps). Each time
// stamp opens a step, and the last one closes the last step.
std::optional<waveform> read_vcd(const std::string& text);
