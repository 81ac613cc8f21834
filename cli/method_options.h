// The options that choose how the checks are answered (--method, --depth), and how the
// asked checks fit the method chosen.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"

// Each returns an error text, empty when the value is accepted.
std::string set_method(cli_options& options, const std::string& name);
std::string set_depth(cli_options& options, const std::string& steps);

// The proof engine answers the forward checks and the backward one: with ic3, bmc and kind, `all`
// means those five and a named exhaustive check (one of `named`, the -c values as given)
// is refused; with auto, exploration answers the exhaustive checks alone. --vcd needs a
// method that gives traces. Returns an error text or "".
std::string fit_checks_to_method(cli_options& options, const std::vector<std::string>& named);
