// Random AIGER files: gates over the inputs, latches and earlier gates; latches, outputs,
// bad states and constraints reading any literal.
#include "random_aiger.h"

#include <random>
#include <sstream>
#include <vector>

// Draws the sizes of a circuit from the seed, then writes the header, the inputs, the latches, the
// properties with the constraints, and the gates last. Each draw advances the same generator, so
// adding or moving one changes the text a seed gives.
std::string random_aiger(std::uint32_t seed, const random_aiger_shape& shape) {
    std::mt19937 random(seed);
    const auto below = [&random](unsigned n) {
        return std::uniform_int_distribution<unsigned>(0, n - 1)(random);
    };
    const unsigned inputs = 1 + below(3);
    const unsigned latches = 1 + below(4);
    const unsigned ands = 2 + below(10);
    const unsigned properties = 1 + below(2);
    const unsigned constraints = shape.constraints ? 1 + below(2) : 0;
    const unsigned max_variable = inputs + latches + ands;
    // Any literal of a variable below `limit`, constants included now and then.
    const auto literal_below = [&](unsigned limit) { return below(2 * limit); };

    std::ostringstream text;
    text << "aag " << max_variable << ' ' << inputs << ' ' << latches << ' '
         << (shape.bad_states ? 0 : properties) << ' ' << ands;
    // Constraints are counted only here, so a shape that asks for them needs bad states too.
    if (shape.bad_states)
        text << ' ' << properties << ' ' << constraints;
    text << '\n';
    for (unsigned k = 1; k <= inputs; ++k)
        text << 2 * k << '\n';
    for (unsigned k = 0; k < latches; ++k) {
        // Variables are numbered inputs first, then latches, then gates: after 2 inputs the first
        // latch is literal 6.
        const unsigned literal = 2 * (inputs + 1 + k);
        text << literal << ' ' << literal_below(max_variable + 1);
        const unsigned reset = below(shape.free_latches ? 3 : 2);
        // A draw of 2 means a free start, written as the latch's own literal.
        text << ' ' << (reset == 2 ? literal : reset) << '\n';
    }
    for (unsigned k = 0; k < properties + constraints; ++k)
        text << literal_below(max_variable + 1) << '\n';
    for (unsigned k = 0; k < ands; ++k) {
        // Operands stay below the gate's own variable, so the gates form no cycle.
        const unsigned output = inputs + latches + 1 + k;
        text << 2 * output << ' ' << literal_below(output) << ' ' << literal_below(output) << '\n';
    }
    return text.str();
}
