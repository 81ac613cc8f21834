// Bits named `name[i]` gathered into buses, so that the VCD writer and the trace window both
// show a register, input or output of several bits as one signal `name[hi:lo]`.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One signal as a viewer shows it: a lone bit, or a bus of two or more bits of one base name
// with consecutive indices.
struct signal_group {
    std::string name; // the bit's own name, or the bus's base name
    long high = 0;    // a bus's indices; the higher one is the most significant bit
    long low = 0;
    bool bus = false;
    std::vector<std::size_t> bits; // positions in the names given; a bus's from `high` down

    // The name with the range, `name[hi:lo]`, for a bus; the bit's name otherwise.
    std::string shown_name() const;
};

// Groups the names of signals of one kind (registers, or inputs, or outputs: the caller never
// mixes them). Each base name gives one bus per maximal run of consecutive indices, whatever
// the order of its bits in the list; a run of one bit, a name without index, and a name whose
// index is not a plain decimal number stay lone bits. A group sits where its first bit is.
std::vector<signal_group> grouped_bits(const std::vector<std::string>& names);

// The name of one bit of a bus: `base[index]`.
std::string bit_name(const std::string& base, long index);
