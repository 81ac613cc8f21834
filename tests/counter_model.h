// A counting model shared by the window's and the batch command's tests: long explorations
// to stop, time out or run out of memory.
#pragma once

#include <sstream>
#include <string>

// A counter of `bits` bits that counts every step, its all-ones output `full`, and `one`,
// always 1. Looking for `full` explores 2^bits states, each kept with its path; `one` is
// found on the first step.
inline std::string counter_model(int bits) {
    std::ostringstream text;
    text << ".model counter\n.outputs full one\n";
    for (int k = 0; k < bits; ++k) {
        text << ".latch n" << k << " c" << k << " 0\n";
    }
    text << ".names t0\n1\n";
    for (int k = 0; k < bits; ++k) {
        text << ".names t" << k << " c" << k << " t" << k + 1 << "\n11 1\n";
        text << ".names c" << k << " t" << k << " n" << k << "\n10 1\n01 1\n";
    }
    text << ".names";
    for (int k = 0; k < bits; ++k) {
        text << " c" << k;
    }
    text << " full\n"
         << std::string(static_cast<std::size_t>(bits), '1') << " 1\n.names one\n1\n.end\n";
    return text.str();
}
