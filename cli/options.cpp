// Parses the batch command's arguments: long options with a separate or "=" value,
// short options with a separate or attached value, "--" to end the options.
#include "cli/options.h"

#include "cli/method_options.h"
#include "cli/reset_options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "base/memory_ceiling.h"

namespace {

// Serves both as the expansion of `-c forward` and as the list used when no -c is given.
const std::vector<check_kind> forward_checks = {
    check_kind::always_true,
    check_kind::always_false,
    check_kind::exists_true,
    check_kind::exists_false,
};

// This order is the one `-c all` produces. The list is also what checks_named searches for single
// names, so a check missing here could not be asked for at all.
const std::vector<check_kind> all_checks = {
    check_kind::always_true,           check_kind::always_false,    check_kind::exists_true,
    check_kind::exists_false,          check_kind::exh_exists_true, check_kind::exh_exists_false,
    check_kind::backward_always_false,
};

// The checks a -c value stands for; empty when the name is unknown.
std::vector<check_kind> checks_named(const std::string& name) {
    // Group names are tried before single checks, so a check whose own name was "forward" or "all"
    // could not be reached.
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

// Keeps the first position of a repeated item: `-c exists-true -c forward` gives exists-true,
// always-true, always-false, exists-false.
template <typename T> void append_new(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

// Ties a row of option_specs to its case in apply, so the long and short spellings of an option
// share one action.
enum class option_id : unsigned char {
    output,
    check,
    report_dir,
    method,
    depth,
    vcd,
    top,
    task,
    shard,
    witness,
    reset,
    reset_cycles,
    hold_reset_inactive,
    json,
    quiet,
    verbose,
    max_memory,
    max_cases,
    timeout,
    jobs,
    help,
    version
};

// takes_value steers the parsing itself: when it is true and no value is attached, the next
// argument is consumed.
struct option_spec {
    const char* long_name;
    char short_name; // 0 when the option has no short form
    option_id id;
    bool takes_value;
};

// A new option needs a row here, an option_id and a case in apply; its line in usage_text is
// written separately. Lookup returns the first match, so long names and nonzero short names have
// to be unique.
const option_spec option_specs[] = {
    {"output", 'o', option_id::output, true},
    {"check", 'c', option_id::check, true},
    {"report-dir", 0, option_id::report_dir, true},
    {"json", 0, option_id::json, false},
    {"quiet", 'q', option_id::quiet, false},
    {"verbose", 0, option_id::verbose, false},
    {"max-memory", 0, option_id::max_memory, true},
    {"max-cases", 0, option_id::max_cases, true},
    {"timeout", 0, option_id::timeout, true},
    {"jobs", 'j', option_id::jobs, true},
    {"method", 0, option_id::method, true},
    {"depth", 0, option_id::depth, true},
    {"vcd", 0, option_id::vcd, true},
    {"top", 0, option_id::top, true},
    {"task", 0, option_id::task, true},
    {"shard", 0, option_id::shard, true},
    {"witness", 0, option_id::witness, true},
    {"reset", 0, option_id::reset, true},
    {"reset-cycles", 0, option_id::reset_cycles, true},
    {"hold-reset-inactive", 0, option_id::hold_reset_inactive, false},
    {"help", 'h', option_id::help, false},
    {"version", 0, option_id::version, false},
};

// A whole number made of digits only, below the limit.
std::optional<unsigned long long> whole_number(const std::string& text, unsigned long long limit) {
    // The digit test comes first because strtoull alone would skip leading spaces and accept a
    // sign, turning "-1" into a huge positive number.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    // strtoull reports overflow through errno and does not clear it on success, so a value left by
    // an earlier call would make a good number look bad.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    // The limit itself is accepted: with a limit of 1024, "1024" passes and "1025" does not.
    if (errno != 0 || value > limit) {
        return std::nullopt;
    }
    return value;
}

// Seconds written as digits with at most one decimal point.
std::optional<double> seconds_value(const std::string& text) {
    // Restricting the characters keeps out signs, exponents, hexadecimal, "inf" and "nan", which
    // strtod would otherwise read. "2.5", ".5" and "5." all pass; "." and "1.2.3" do not.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos || text == "." ||
        std::count(text.begin(), text.end(), '.') > 1) {
        return std::nullopt;
    }
    const double value = std::strtod(text.c_str(), nullptr);
    // A very long run of digits can still overflow to infinity, which is refused here.
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Takes the name without its dashes and matches it whole: abbreviations such as "--out" are not
// recognised.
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
        // Rows without a short form hold 0 and are skipped, so a zero character never matches one
        // of them.
        if (spec.short_name != 0 && name == spec.short_name) {
            return &spec;
        }
    }
    return nullptr;
}

// Records one option; returns an error text, empty when it was accepted.
std::string apply(cli_options& options, option_id id, const std::string& value) {
    // Outputs and checks accumulate over repeated options; for the other values a later option
    // replaces an earlier one. Cases that validate their value do so before storing it, and every
    // error text ends the parsing in parse_options.
    switch (id) {
    case option_id::output:
        append_new(options.outputs, value);
        break;
    case option_id::check: {
        std::vector<check_kind> checks = checks_named(value);
        // No known name expands to an empty list, so empty can only mean that the name is unknown.
        if (checks.empty()) {
            return "unknown check '" + value +
                   "' (expected always-true, always-false, exists-true, exists-false, "
                   "exh-exists-true, exh-exists-false, backward-always-false, forward or all)";
        }
        // Added one by one, so overlapping requests such as `-c forward -c all` run each check
        // once.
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
    case option_id::top:
        options.top = value;
        break;
    case option_id::task:
        options.task = value;
        break;
    case option_id::shard: {
        // For "2/4" the slash is at 1, giving index "2" and count "4". Without a slash, substr(0,
        // npos) is the whole text and may parse as an index, but count stays empty and the value
        // is refused.
        const std::size_t slash = value.find('/');
        const std::optional<unsigned long long> index =
            whole_number(value.substr(0, slash), 1000000);
        const std::optional<unsigned long long> count =
            slash == std::string::npos ? std::nullopt
                                       : whole_number(value.substr(slash + 1), 1000000);
        // A count of 0 needs no test of its own: index is at least 1 by then and so exceeds it.
        // "4/4" is accepted, "5/4" is not, and "2/4/1" fails because "4/1" is not all digits.
        if (!index || !count || *index == 0 || *index > *count) {
            return "invalid shard '" + value + "' (expected K/N with 1 <= K <= N, such as 2/4)";
        }
        // The limit of 1000000 on both parts makes these casts to int lossless.
        options.shard = static_cast<int>(*index);
        options.shards = static_cast<int>(*count);
        break;
    }
    case option_id::witness:
        options.witness_file = value;
        break;
    case option_id::reset:
        return set_reset(options, value);
    case option_id::reset_cycles:
        return set_reset_cycles(options, value);
    case option_id::hold_reset_inactive:
        options.reset.hold_inactive = true;
        break;
    case option_id::json:
        options.json = true;
        break;
    case option_id::quiet:
        // Shares its field with --verbose, so the last of the two on the command line wins.
        options.verbose = false;
        break;
    case option_id::verbose:
        options.verbose = true;
        break;
    case option_id::max_memory: {
        std::optional<std::uint64_t> size = parse_memory_size(value);
        if (!size) {
            return "invalid size '" + value +
                   "' for --max-memory (expected a number with K, M or G, such as 512M or "
                   "1.5G; 0 for no ceiling)";
        }
        // Stores an explicit 0 as a value, which is distinct from the unset optional that selects
        // the default ceiling.
        options.max_memory = *size;
        break;
    }
    case option_id::max_cases: {
        // The limit is the largest std::size_t, so the cast below cannot truncate even where that
        // type is narrower than unsigned long long.
        std::optional<unsigned long long> cases =
            whole_number(value, std::numeric_limits<std::size_t>::max());
        if (!cases) {
            return "invalid number '" + value +
                   "' for --max-cases (expected a whole number of cases; 0 for no limit)";
        }
        options.max_cases = static_cast<std::size_t>(*cases);
        break;
    }
    case option_id::timeout: {
        std::optional<double> seconds = seconds_value(value);
        if (!seconds) {
            return "invalid time '" + value +
                   "' for --timeout (expected seconds, such as 30 or 2.5; 0 for none)";
        }
        options.timeout = *seconds;
        break;
    }
    case option_id::jobs: {
        std::optional<unsigned long long> jobs = whole_number(value, 1024);
        // Zero is refused here, unlike for the case, time and memory limits, where it means no
        // limit.
        if (!jobs || *jobs == 0) {
            return "invalid number '" + value +
                   "' for --jobs (expected a whole number of worker processes from 1 to 1024)";
        }
        options.jobs = static_cast<int>(*jobs);
        break;
    }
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

// Makes one pass over the arguments, stopping at the first error, then runs the checks that need
// the whole command line. Because --help and --version are looked at only after the pass, a bad
// option beside them is still reported as an error.
parsed_options parse_options(const std::vector<std::string>& arguments) {
    parsed_options result;
    // A reference into result, so each return below hands back the options recorded so far along
    // with the error.
    cli_options& options = result.options;
    std::vector<std::string> models;
    // fit_checks_to_method needs these to tell `-c exh-exists-true`, which it may refuse, from the
    // same check expanded out of `all`.
    std::vector<std::string> named_checks; // -c values, as given
    bool options_ended = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" counts as a model name, and after "--" so does an argument that starts with a
        // dash.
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
            // Splits at the first "=", so the value may contain others: "--vcd=a=b" gives "--vcd"
            // and "a=b". "--vcd=" gives a value that is present but empty, so the next argument is
            // not taken.
            std::size_t equals = argument.find('=');
            shown = argument.substr(0, equals);
            spec = find_long(shown.substr(2));
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            }
        } else {
            // The value follows the letter directly: "-j4" gives "-j" and "4". An "=" is not a
            // separator here, so "-j=4" passes on "=4", which the number check refuses.
            shown = argument.substr(0, 2);
            spec = find_short(argument[1]);
            if (argument.size() > 2) {
                // Short flags cannot be grouped: "-qh" is reported whole as an unknown option, not
                // read as -q and -h.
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
        // Only the long form gets here, as in "--json=1"; a short flag with attached text was
        // already turned into an unknown option above.
        if (!spec->takes_value && value) {
            result.error = "option '" + shown + "' takes no value";
            return result;
        }
        if (spec->takes_value && !value) {
            if (i + 1 == arguments.size()) {
                result.error = "option '" + shown + "' needs a value";
                return result;
            }
            // Takes the next argument whatever it looks like, so "-o --json" asks for an output
            // named "--json". Advancing i keeps the loop from reading it again as an option.
            value = arguments[++i];
        }
        if (spec->id == option_id::check) {
            named_checks.push_back(value.value_or(""));
        }
        // For a flag the value is an empty string, which its case in apply ignores.
        result.error = apply(options, spec->id, value.value_or(""));
        if (!result.error.empty()) {
            return result;
        }
    }

    // Has to precede the model check, or `--help` alone would fail with "no model given".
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
    // An accepted -c adds at least one check, so an empty list means that none was given. `-c
    // forward` yields the same list but leaves default_checks false, which matters for designs
    // with assertions and covers.
    if (options.checks.empty()) {
        options.checks = forward_checks;
        options.default_checks = true;
    }
    // Run after the loop so that the order of options does not matter: `-c all --method ic3` and
    // `--method ic3 -c all` give the same result. Each step is skipped once an error is set, so
    // the first message is the one shown.
    if (result.error.empty()) {
        result.error = fit_checks_to_method(options, named_checks);
    }
    if (result.error.empty()) {
        result.error = fit_reset_options(options);
    }
    return result;
}

// The defaults quoted here (depth 50, 1023 cases, one job, one reset step) are plain text, not
// read from cli_options, so a changed default has to be changed here too. The same goes for the
// check names, which the error text in apply also lists.
std::string usage_text() {
    return "usage: trelvane-check [OPTIONS] MODEL.blif\n"
           "       trelvane-check [OPTIONS] DESIGN.v|DESIGN.sv\n"
           "       trelvane-check [OPTIONS] MODEL.aag|MODEL.aig\n"
           "       trelvane-check [--task NAME] JOB.sby\n"
           "Checks outputs of a sequential circuit in BLIF, read as properties. A Verilog\n"
           "design is first made into BLIF by yosys; models in AIGER are read too. The\n"
           "assertions and covers of a Verilog design, when it has any, are its properties\n"
           "in place of its outputs. A formal job runs its mode (bmc, prove, cover) and ends\n"
           "with DONE (PASS|FAIL|UNKNOWN|TIMEOUT|ERROR), exit status 0 when that is what it\n"
           "expects.\n"
           "\n"
           "  -o, --output NAME        an output to check (repeatable; default: every output)\n"
           "  -c, --check NAME         a check to run (repeatable; default: forward):\n"
           "                             always-true, always-false, exists-true, exists-false,\n"
           "                             exh-exists-true, exh-exists-false,\n"
           "                             backward-always-false,\n"
           "                             forward (the first four), all (the seven)\n"
           "      --method NAME        how the checks are answered (default: explore):\n"
           "                             explore (every reachable state in turn),\n"
           "                             ic3 (SAT-based: a trace or a checked invariant),\n"
           "                             bmc (SAT-based: a shortest trace up to --depth),\n"
           "                             kind (k-induction: a shortest trace or a proof\n"
           "                             checked with fresh solvers),\n"
           "                             auto (ic3 beside explore, which gives way to\n"
           "                             kind when it stalls; the first answer wins);\n"
           "                             ic3, bmc and kind answer the forward checks\n"
           "                             and backward-always-false (all: these five)\n"
           "      --depth K            bmc: the most steps of a trace (default 50)\n"
           "      --vcd DIR            ic3, bmc, kind, auto: also write each trace as\n"
           "                           DIR/<output>.<check>.vcd\n"
           "      --witness FILE       write the always-false answer of each property as\n"
           "                           an AIGER witness: 1, b<k>, the initial latches and\n"
           "                           one input line per step, then .; 0 and b<k> when\n"
           "                           the property holds\n"
           "      --report-dir DIR     keep every report as DIR/<output>.<check>.rst\n"
           "                           (default: MODEL.blif.rst, holding the last check)\n"
           "      --top NAME           Verilog: the top module (default: yosys's choice)\n"
           "      --reset NAME         start from reset: the states reached after the reset\n"
           "                           steps with input NAME at 1 (!NAME: at 0), every other\n"
           "                           input free; nothing is checked during them\n"
           "      --reset-cycles N     the number of reset steps (default 1)\n"
           "      --hold-reset-inactive  keep the reset input inactive after reset\n"
           "                           (default: free, as in the design)\n"
           "      --task NAME          formal job (.sby): the task to run (default: every task)\n"
           "      --shard K/N          check every N-th property, from the K-th (1 <= K <= N)\n"
           "      --json               one JSON object per check on standard output\n"
           "      --max-memory SIZE    memory ceiling of the whole run: a number with K, M\n"
           "                           or G, e.g. 512M or 1.5G; 0 for none (default:\n"
           "                           TRELVANE_MAX_MEMORY, else half the memory, at most 8G)\n"
           "      --max-cases N        successor cases one state may have before its check\n"
           "                           stops (default 1023; 0 for no limit)\n"
           "      --timeout SECONDS    wall-clock time of each check, e.g. 30 or 2.5\n"
           "                           (default 0: none)\n"
           "  -j, --jobs N             check outputs in N worker processes (default 1)\n"
           "      --verbose            show the engine's traces on standard error\n"
           "  -q, --quiet              silence them (the default)\n"
           "  -h, --help               show this text\n"
           "      --version            show the version\n"
           "\n"
           "A check stopped by its case limit, an evaluation error, the memory ceiling or\n"
           "its time limit gives a STOPPED line, and the run goes on with the next check.\n"
           "Exit status: 0 every check verified, 3 some check not verified, 1 some check\n"
           "stopped or found no counterexample up to --depth (bmc), 2 bad usage or a model\n"
           "that does not load, 70 an internal error.\n";
}

std::string version_text() {
    // Starting from a std::string makes each + a string concatenation; two plain literals could
    // not be added.
    return std::string("trelvane-check ") + TRELVANE_VERSION + "\n";
}
