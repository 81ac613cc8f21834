// Parsing of the reset options.
#include "cli/reset_options.h"

std::string set_reset(cli_options& options, const std::string& name) {
    const reset_request named = reset_named(name);
    // Tested before anything is stored, so a refused name leaves the options as they were.
    if (named.input.empty()) {
        return "--reset needs an input name, '!' before it when the reset is active low";
    }
    options.reset.input = named.input;
    options.reset.active_high = named.active_high;
    return "";
}

std::string set_reset_cycles(cli_options& options, const std::string& steps) {
    // Six digits keep std::stoi within int, and the digit test keeps it from throwing. "000"
    // passes here and fails the test for less than 1.
    const bool digits = !steps.empty() && steps.size() <= 6 &&
                        steps.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(steps) < 1) {
        return "--reset-cycles needs a number of steps from 1 to 999999 ('" + steps + "' given)";
    }
    options.reset.steps = std::stoi(steps);
    options.reset_cycles_given = true;
    return "";
}

// Call it once all options are read, since --reset may come after the options that need it.
std::string fit_reset_options(const cli_options& options) {
    if (!options.reset.input.empty()) {
        return "";
    }
    if (options.reset_cycles_given) {
        return "--reset-cycles needs --reset";
    }
    return options.reset.hold_inactive ? "--hold-reset-inactive needs --reset" : "";
}
