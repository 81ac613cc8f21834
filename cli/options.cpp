// Parses the batch command's arguments: long options with a separate or "=" value,
// short options with a separate or attached value, "--" to end the options.
#include "cli/options.h"

#include "cli/method_options.h"

#include <algorithm>
#include <optional>

namespace {

const char* const check_names[] = {
    "always-true",     "always-false",     "exists-true",           "exists-false",
    "exh-exists-true", "exh-exists-false", "backward-always-false",
};

const std::vector<check_kind> forward_checks = {
    check_kind::always_true,
    check_kind::always_false,
    check_kind::exists_true,
    check_kind::exists_false,
};

const std::vector<check_kind> all_checks = {
    check_kind::always_true,           check_kind::always_false,    check_kind::exists_true,
    check_kind::exists_false,          check_kind::exh_exists_true, check_kind::exh_exists_false,
    check_kind::backward_always_false,
};

// The checks a -c value stands for; empty when the name is unknown.
std::vector<check_kind> checks_named(const std::string& name) {
    if (name == "forward") {
        return forward_checks;
    }
    if (name == "all") {
        return all_checks;
    }
    for (check_kind check : all_checks) {
        if (name == check_name(check)) {
            return {check};
        }
    }
    return {};
}

template <typename T> void append_new(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

enum class option_id { output, check, report_dir, method, depth, vcd, json, quiet, help, version };

struct option_spec {
    const char* long_name;
    char short_name; // 0 when the option has no short form
    option_id id;
    bool takes_value;
};

const option_spec option_specs[] = {
    {"output", 'o', option_id::output, true},       {"check", 'c', option_id::check, true},
    {"report-dir", 0, option_id::report_dir, true}, {"json", 0, option_id::json, false},
    {"quiet", 'q', option_id::quiet, false},        {"help", 'h', option_id::help, false},
    {"version", 0, option_id::version, false},      {"method", 0, option_id::method, true},
    {"depth", 0, option_id::depth, true},           {"vcd", 0, option_id::vcd, true},
};

const option_spec* find_long(const std::string& name) {
    for (const option_spec& spec : option_specs) {
        if (name == spec.long_name) {
            return &spec;
        }
    }
    return nullptr;
}

const option_spec* find_short(char name) {
    for (const option_spec& spec : option_specs) {
        if (spec.short_name != 0 && name == spec.short_name) {
            return &spec;
        }
    }
    return nullptr;
}

// Records one option; returns an error text, empty when it was accepted.
std::string apply(cli_options& options, option_id id, const std::string& value) {
    switch (id) {
    case option_id::output:
        append_new(options.outputs, value);
        break;
    case option_id::check: {
        std::vector<check_kind> checks = checks_named(value);
        if (checks.empty()) {
            return "unknown check '" + value +
                   "' (expected always-true, always-false, exists-true, exists-false, "
                   "exh-exists-true, exh-exists-false, backward-always-false, forward or all)";
        }
        for (check_kind check : checks) {
            append_new(options.checks, check);
        }
        break;
    }
    case option_id::report_dir:
        options.report_dir = value;
        break;
    case option_id::method:
        return set_method(options, value);
    case option_id::depth:
        return set_depth(options, value);
    case option_id::vcd:
        options.vcd_dir = value;
        break;
    case option_id::json:
        options.json = true;
        break;
    case option_id::quiet:
        options.quiet = true;
        break;
    case option_id::help:
        options.help = true;
        break;
    case option_id::version:
        options.version = true;
        break;
    }
    return "";
}

} // namespace

std::string check_name(check_kind check) {
    return check_names[static_cast<int>(check)];
}

parsed_options parse_options(const std::vector<std::string>& arguments) {
    parsed_options result;
    cli_options& options = result.options;
    std::vector<std::string> models;
    std::vector<std::string> named_checks; // -c values, as given
    bool options_ended = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options_ended || argument.size() < 2 || argument[0] != '-') {
            models.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }

        const option_spec* spec = nullptr;
        std::string shown; // the option as the user wrote it, for messages
        std::optional<std::string> value;
        if (argument[1] == '-') {
            std::size_t equals = argument.find('=');
            shown = argument.substr(0, equals);
            spec = find_long(shown.substr(2));
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            }
        } else {
            shown = argument.substr(0, 2);
            spec = find_short(argument[1]);
            if (argument.size() > 2) {
                if (spec == nullptr || !spec->takes_value) {
                    spec = nullptr;
                    shown = argument;
                } else {
                    value = argument.substr(2);
                }
            }
        }

        if (spec == nullptr) {
            result.error = "unknown option '" + shown + "'";
            return result;
        }
        if (!spec->takes_value && value) {
            result.error = "option '" + shown + "' takes no value";
            return result;
        }
        if (spec->takes_value && !value) {
            if (i + 1 == arguments.size()) {
                result.error = "option '" + shown + "' needs a value";
                return result;
            }
            value = arguments[++i];
        }
        if (spec->id == option_id::check) {
            named_checks.push_back(value.value_or(""));
        }
        result.error = apply(options, spec->id, value.value_or(""));
        if (!result.error.empty()) {
            return result;
        }
    }

    if (options.help || options.version) {
        return result;
    }
    if (models.empty()) {
        result.error = "no model given";
    } else if (models.size() > 1) {
        result.error = "one model at a time ('" + models[0] + "' and '" + models[1] + "' given)";
    } else {
        options.model = models[0];
    }
    if (options.checks.empty()) {
        options.checks = forward_checks;
    }
    if (result.error.empty()) {
        result.error = fit_checks_to_method(options, named_checks);
    }
    return result;
}

std::string usage_text() {
    return "usage: trelvane-check [OPTIONS] MODEL.blif\n"
           "Checks outputs of a sequential circuit in BLIF, read as properties.\n"
           "\n"
           "  -o, --output NAME    an output to check (repeatable; default: every output)\n"
           "  -c, --check NAME     a check to run (repeatable; default: forward):\n"
           "                         always-true, always-false, exists-true, exists-false,\n"
           "                         exh-exists-true, exh-exists-false,\n"
           "                         backward-always-false,\n"
           "                         forward (the first four), all (the seven)\n"
           "      --report-dir DIR keep every report as DIR/<output>.<check>.rst\n"
           "                       (default: MODEL.blif.rst, holding the last check)\n"
           "      --method NAME    how the checks are answered (default: explore):\n"
           "                         explore (every reachable state in turn),\n"
           "                         ic3 (SAT-based: a trace or a checked invariant),\n"
           "                         bmc (SAT-based: a shortest trace up to --depth steps);\n"
           "                       ic3 and bmc answer the forward checks and\n"
           "                       backward-always-false (all: these five)\n"
           "      --depth K        bmc: the most steps of a trace (default 50)\n"
           "      --vcd DIR        ic3, bmc: also write each trace as DIR/<output>.<check>.vcd\n"
           "      --json           one JSON object per check on standard output\n"
           "  -q, --quiet          silence the engine's traces on standard error\n"
           "  -h, --help           show this text\n"
           "      --version        show the version\n"
           "\n"
           "Exit status: 0 every check verified, 3 some check not verified,\n"
           "2 bad usage or a model that does not load, 1 a check that had to stop\n"
           "or found no counterexample up to --depth (bmc), 70 an internal error.\n";
}

std::string version_text() {
    return std::string("trelvane-check ") + TRELVANE_VERSION + "\n";
}
