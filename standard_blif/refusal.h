// A standard BLIF file that cannot be read: the message names the file, the line and the
// word that stop the reading, as "design.blif:17: latch q: initial value 5, expected ...".
#pragma once

#include <stdexcept>
#include <string>

struct blif_refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void refuse(const std::string& file, int line, const std::string& what) {
    throw blif_refusal(file + ":" + std::to_string(line) + ": " + what);
}
