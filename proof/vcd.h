// A trace as a Value Change Dump, for waveform viewers. Each input, register and output is
// one signal under the model's own name; a name that plays several roles is one signal,
// whose values are those of its first role (registers, then inputs, then outputs; the model
// ties a name's roles together, so they agree). Bits `name[i]` of one kind with consecutive
// indices are one vector variable `name [hi:lo]` (proof/bus_grouping.h). Time t holds step t.
// An output without equation has no value: x throughout. A run from reset has its reset
// steps first, marked by a signal reset_steps at 1; the counter of reset steps is no signal.
#pragma once

#include <iosfwd>
#include <string>

struct trace;
class sequential_circuit;

// scope: the module name the signals are listed under (blanks become '_').
void write_vcd(std::ostream& out, const sequential_circuit& circuit, const trace& run,
               const std::string& scope);
