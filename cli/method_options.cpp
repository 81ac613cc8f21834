// Parsing of the method options and the checks each method answers.
#include "cli/method_options.h"

#include <algorithm>
#include <iterator>

namespace {
const std::pair<const char*, check_method> method_names[] = {{"explore", check_method::explore},
                                                             {"ic3", check_method::ic3},
                                                             {"bmc", check_method::bmc},
                                                             {"auto", check_method::automatic}};
} // namespace

const char* method_name(check_method method) {
    const auto found = std::find_if(std::begin(method_names), std::end(method_names),
                                    [method](const auto& named) { return named.second == method; });
    return found == std::end(method_names) ? "" : found->first;
}

std::string set_method(cli_options& options, const std::string& name) {
    const auto found = std::find_if(std::begin(method_names), std::end(method_names),
                                    [&name](const auto& named) { return name == named.first; });
    if (found == std::end(method_names)) {
        return "unknown method '" + name + "' (expected explore, ic3, bmc or auto)";
    }
    options.method = found->second;
    return "";
}

std::string set_depth(cli_options& options, const std::string& steps) {
    const bool digits = !steps.empty() && steps.size() <= 9 &&
                        steps.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(steps) == 0) {
        return "--depth needs a positive number of steps ('" + steps + "' given)";
    }
    options.depth = std::stoi(steps);
    return "";
}

std::string fit_checks_to_method(cli_options& options, const std::vector<std::string>& named) {
    if (options.method == check_method::explore) {
        return options.vcd_dir.empty() ? ""
                                       : "--vcd writes the traces of --method ic3, bmc or auto";
    }
    // With auto, exploration answers the exhaustive checks alone.
    if (options.method == check_method::automatic) {
        return "";
    }
    const auto exhaustive = std::find_if(named.begin(), named.end(), [](const std::string& name) {
        return name == "exh-exists-true" || name == "exh-exists-false";
    });
    if (exhaustive != named.end()) {
        return "check '" + *exhaustive + "' follows every path one state at a time and cannot " +
               "run with --method " + method_name(options.method) + " (use --method explore)";
    }
    std::vector<check_kind>& checks = options.checks;
    checks.erase(std::remove_if(checks.begin(), checks.end(),
                                [](check_kind check) {
                                    return check == check_kind::exh_exists_true ||
                                           check == check_kind::exh_exists_false;
                                }),
                 checks.end());
    return "";
}
