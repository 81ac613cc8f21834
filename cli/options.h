// Command line of the batch command: every option parsed into one plain record, with
// the usage text and the names of the seven checks.
#pragma once

#include <string>
#include <vector>

enum class check_kind {
    always_true,
    always_false,
    exists_true,
    exists_false,
    exh_exists_true,
    exh_exists_false,
    backward_always_false,
};

// The name used on the command line and in the results ("always-true", ...).
std::string check_name(check_kind check);

// How the checks are answered: by exploring the reachable states one at a time, or by the
// SAT-based proof engine (proof/).
enum class check_method { explore, ic3, bmc };

struct cli_options {
    std::string model;
    std::vector<std::string> outputs; // empty: every output of the model, in menu order
    std::vector<check_kind> checks;   // in the order asked, without repeats
    std::string report_dir;           // empty: the model's own report file
    check_method method = check_method::explore;
    int depth = 50;      // bmc: the most steps of a trace
    std::string vcd_dir; // ic3 and bmc: where traces are written as waveforms; empty: nowhere
    bool json = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

struct parsed_options {
    cli_options options;
    std::string error; // empty when the command line is valid
};

// Parses the arguments that follow the program name.
parsed_options parse_options(const std::vector<std::string>& arguments);

std::string usage_text();

// "trelvane-check" and the version, as --version shows them.
std::string version_text();
