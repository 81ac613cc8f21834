// A worker process: forked once the model is loaded, it runs the
// checks it is handed on its own copy of the automaton, by exploration or by the proof
// engine, reports on a pipe, and ends after a check that stopped, so that the next check
// starts from the loaded model again.
#pragma once

#include <csignal>
#include <cstddef>
#include <list>
#include <string>
#include <vector>

#include "aiger/witness.h"
#include "netlist/property.h"
#include "supervise/check_kind.h"

class b_automaton;

struct batch_task {
    int output_index = 0;
    check_kind check = check_kind::always_true;
    std::string report;  // the report file the user reads
    std::string vcd;     // the waveform of a trace; empty: none is written
    std::string witness; // the trace of an always-false check as a witness; empty: none
};

struct worker_setup {
    b_automaton* automaton = nullptr;
    std::list<std::string> output_names; // by output index
    std::vector<batch_task> tasks;
    std::size_t case_limit = 1023;          // SIZE_MAX for none
    std::size_t kept_case_bytes = SIZE_MAX; // bound of the successor cases kept for reuse
    int depth = 50;                         // bmc: the most steps of a trace
    std::string scope;                      // the module name of the waveforms
    // The columns of witnesses (empty: the circuit's own) and the property that each output
    // decides, by output index, which names it in a witness.
    witness_columns columns;
    std::vector<model_property> properties;
    bool verbose = false;
    // When set, the messages a check shows the user are sent to the caller as records
    // instead of being kept as the reason of a stop only.
    bool relay_messages = false;
    // When set, workers write their reports and waveforms in this folder, one file per task
    // and lane, and the caller moves the ones it keeps into place.
    std::string private_folder;
    std::string memory_message; // the texts of a check stopped by the signals below
    std::string time_message;
};

// The report (extension "rst"), waveform ("vcd") or witness ("wit") a worker of the lane
// writes for the task.
std::string written_file(const worker_setup& setup, int task, int lane,
                         const std::string& extension);

// Sent by the caller with the number of the task to stop as the signal's value
// (sigqueue), so that a signal that arrives after its check ended stops nothing.
inline constexpr int memory_stop_signal = SIGUSR1;
inline constexpr int time_stop_signal = SIGUSR2;
// The value that makes memory_stop_signal a mere signal of memory pressure.
inline constexpr int memory_pressure_value = -2;
// Drops a check that the other method already answered (--method auto); the worker goes on.
inline int abandon_signal() {
    return SIGRTMIN;
}
// What a worker reports for a check it dropped.
inline constexpr const char* abandoned_text = "abandoned: the other method answered first";

// Runs in the forked child and never returns. Reads assignments "FIRST LAST\n" on the
// commands descriptor and runs tasks FIRST to LAST - 1 in order with the method (explore,
// ic3 or bmc) and as the given lane, writing their records on the records descriptor; ends
// after a stopped check or when the commands end.
[[noreturn]] void run_worker(const worker_setup& setup, check_method method, int lane, int commands,
                             int records);
