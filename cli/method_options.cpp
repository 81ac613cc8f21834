// Parsing of the method options and the checks each method answers.
#include "cli/method_options.h"

#include <algorithm>
#include <optional>

// An unknown name returns before the assignment, so the previous method stays in place.
std::string set_method(cli_options& options, const std::string& name) {
    const std::optional<check_method> method = method_named(name);
    if (!method) {
        return "unknown method '" + name + "' (expected explore, ic3, bmc, kind or auto)";
    }
    options.method = *method;
    return "";
}

std::string set_depth(cli_options& options, const std::string& steps) {
    // Nine digits at most keep std::stoi inside a 32-bit int (999999999 fits), so it cannot throw.
    // "007" is accepted as 7; "000" passes this test and is refused as zero below.
    const bool digits = !steps.empty() && steps.size() <= 9 &&
                        steps.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(steps) == 0) {
        return "--depth needs a positive number of steps ('" + steps + "' given)";
    }
    options.depth = std::stoi(steps);
    return "";
}

// Needs the complete command line, because --method may follow the -c options it restricts.
std::string fit_checks_to_method(cli_options& options, const std::vector<std::string>& named) {
    if (options.method == check_method::explore) {
        return options.vcd_dir.empty()
                   ? ""
                   : "--vcd writes the traces of --method ic3, bmc, kind or auto";
    }
    // With auto, exploration answers the exhaustive checks alone.
    if (options.method == check_method::automatic) {
        return "";
    }
    // Searches the names as typed, not options.checks: after expansion, a check named by the user
    // and one brought in by `all` look the same.
    const auto exhaustive = std::find_if(named.begin(), named.end(), [](const std::string& name) {
        return name == "exh-exists-true" || name == "exh-exists-false";
    });
    if (exhaustive != named.end()) {
        return "check '" + *exhaustive + "' follows every path one state at a time and cannot " +
               "run with --method " + method_name(options.method) + " (use --method explore)";
    }
    std::vector<check_kind>& checks = options.checks;
    // Exhaustive checks still present here came from `all`. Dropping them keeps the order of the
    // others: `-c all --method bmc` goes from seven checks to five.
    checks.erase(std::remove_if(checks.begin(), checks.end(),
                                [](check_kind check) {
                                    return check == check_kind::exh_exists_true ||
                                           check == check_kind::exh_exists_false;
                                }),
                 checks.end());
    return "";
}
