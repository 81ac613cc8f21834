// Command line of the batch command: every option parsed into one plain record, with
// the usage text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlist/reset.h"
#include "supervise/check_kind.h"

struct cli_options {
    std::string model;
    std::vector<std::string> outputs; // empty: every output of the model, in menu order
    std::vector<check_kind> checks;   // in the order asked, without repeats
    // No -c was given: a formal design's assertions get always-true and its covers
    // exists-true, in place of `checks`.
    bool default_checks = false;
    std::string report_dir; // empty: the model's own report file
    check_method method = check_method::explore;
    int depth = 50;   // bmc: the most steps of a trace
    std::string top;  // Verilog: the top module; empty: the one yosys chooses
    std::string task; // formal job: the task to run; empty: every task
    // Every shards-th property, from the shard-th: N machines, each with its K, check the
    // whole once.
    int shard = 1;
    int shards = 1;
    std::string vcd_dir; // ic3 and bmc: where traces are written as waveforms; empty: nowhere
    // Where the always-false answers of the model's properties are written as witnesses;
    // empty: nowhere.
    std::string witness_file;
    // The checks start from reset when it names an input.
    reset_request reset;
    bool reset_cycles_given = false;
    bool json = false;
    bool verbose = false; // show the engine's traces; -q, the default, silences them
    // Bytes, 0 for no ceiling; unset: TRELVANE_MAX_MEMORY, else half the machine's memory
    // up to 8 GiB.
    std::optional<std::uint64_t> max_memory;
    std::size_t max_cases = 1023; // successor cases one state may have; 0 for no limit
    double timeout = 0;           // wall-clock seconds per check; 0 for none
    int jobs = 1;                 // worker processes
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
