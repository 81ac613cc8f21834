// Small models for the shell's tests, each with one trait that the shell must handle.
#pragma once

#include <sstream>
#include <string>

#include "../counter_model.h"

// y is constantly 1 and z constantly 0, so every check has a known verdict. The register
// stays 0; both outputs read the input, so that the explicit checks can evaluate each step.
inline constexpr const char* verdicts_model = ".model verdicts\n"
                                              ".inputs a\n"
                                              ".outputs z y\n"
                                              ".latch n s 0\n"
                                              ".names s n\n"
                                              "1 1\n"
                                              ".names a s y\n"
                                              "1- 1\n"
                                              "-0 1\n"
                                              ".names a s z\n"
                                              "11 1\n"
                                              ".end\n";

// Outputs whose names FLTK's menus would read as marks.
inline constexpr const char* marked_names_model = ".model marked\n"
                                                  ".inputs a\n"
                                                  ".outputs x_y _z at@1\n"
                                                  ".names a x_y\n"
                                                  "1 1\n"
                                                  ".names a _z\n"
                                                  "0 1\n"
                                                  ".names at@1\n"
                                                  "1\n"
                                                  ".end\n";

inline constexpr const char* no_outputs_model = ".model quiet\n"
                                                ".inputs a\n"
                                                ".latch a s 0\n"
                                                ".end\n";

// y and w feed each other without a register between them.
inline constexpr const char* loop_model = ".model loop\n"
                                          ".inputs a\n"
                                          ".outputs y\n"
                                          ".names a w y\n"
                                          "11 1\n"
                                          ".names y w\n"
                                          "1 1\n"
                                          ".end\n";

inline constexpr const char* broken_model = ".model broken\n"
                                            ".inputs a\n"
                                            ".outputs y\n"
                                            ".names a y\n"
                                            "1 1\n"
                                            ".latch\n"
                                            ".end\n";

// y is constantly 1 while the register follows the input, which the explicit checks then
// leave unknown: they cannot evaluate a step and end the program.
inline constexpr const char* unevaluable_model = ".model unevaluable\n"
                                                 ".inputs a\n"
                                                 ".outputs y\n"
                                                 ".latch n s 0\n"
                                                 ".names a n\n"
                                                 "1 1\n"
                                                 ".names y\n"
                                                 "1\n"
                                                 ".end\n";

// Eleven inputs loaded into eleven registers: the first state has 2048 successors, more
// than the exploration takes for one state.
inline std::string wide_model() {
    std::ostringstream text;
    text << ".model wide\n.inputs";
    for (int k = 0; k < 11; ++k) {
        text << " i" << k;
    }
    text << "\n.outputs y\n";
    for (int k = 0; k < 11; ++k) {
        text << ".latch i" << k << " r" << k << " 0\n";
    }
    text << ".names y\n1\n.end\n";
    return text.str();
}
