// The options that start the checks from reset (--reset, --reset-cycles,
// --hold-reset-inactive), and how they fit together.
#pragma once

#include <string>

#include "cli/options.h"

// Each returns an error text, empty when the value is accepted.
std::string set_reset(cli_options& options, const std::string& name);
std::string set_reset_cycles(cli_options& options, const std::string& steps);
// --reset-cycles and --hold-reset-inactive say how reset goes: without --reset they are an
// error.
std::string fit_reset_options(const cli_options& options);
