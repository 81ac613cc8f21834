// libFuzzer entry: every input is a model file (AIGER when it starts as one, else BLIF),
// loaded as the window loads it and, when small, checked on every output, by exploration
// and by the proof engine. A crash, a
// sanitizer report, a leak, an exit without one of the program's fatal messages, an
// internal error of the proof engine, or a verdict on which the two disagree is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

#include "automaton/automaton.h"
#include "base/process.h"
#include "blif/lexer.h"
#include "check/checks.h"
#include "expr/wood.h"
#include "load/model_load.h"
#include "proof/proof_check.h"
#include "proof/session.h"

namespace {

// Thrown by the process-end hook: unwinds the load or the check back to the harness.
struct process_ended {
    int status;
};

// Keeps only the last complete line written to it: the message of a fatal exit.
class last_line_buffer : public std::streambuf {
public:
    const std::string& last_line() const { return last_; }
    void clear() { current_.clear(), last_.clear(); }

protected:
    int overflow(int c) override {
        if (c == '\n') {
            last_.swap(current_);
            current_.clear();
        } else if (c != traits_type::eof()) {
            current_.push_back(static_cast<char>(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        for (std::streamsize i = 0; i < count; ++i)
            overflow(static_cast<unsigned char>(text[i]));
        return count;
    }

private:
    std::string current_;
    std::string last_;
};

// The conditions under which the loader and the checks end the program on purpose.
bool is_expected_exit(int status, const std::string& message) {
    const std::string row_start = "error in blif definition about ";
    const std::string row_end = " variable";
    const bool row_too_long =
        message.size() > row_start.size() + row_end.size() &&
        message.compare(0, row_start.size(), row_start) == 0 &&
        message.compare(message.size() - row_end.size(), row_end.size(), row_end) == 0;
    return status == 1 && (row_too_long || message == "Too many next states! aborting ..." ||
                           message == "preparsing of blif file failed ! aborting ...");
}

// Checks run only on small models. A check's work grows with the reachable states, the
// successor cases of each state (at most two to the power of the free signals: inputs and
// signals that no equation defines, and for the initial states the registers that start
// free) and the length of each reported path, so both counts are kept low enough that one
// input is judged in about a second under the sanitizers.
constexpr int max_checked_registers = 6;
constexpr int max_checked_free_signals = 4;

int free_signal_count(const b_automaton& automaton) {
    const Bddexpressionwood& wood = *automaton.wood_associee();
    int free_signals = 0;
    for (long index = automaton.nb_state_vars(); index < wood.Nb_bdd_vars(); ++index)
        free_signals += wood.defined().count(index) == 0 ? 1 : 0;
    return free_signals + automaton.registers_starting_free();
}

void run_checks(const blif_load_result& model) {
    b_automaton* automaton = model.automaton.get();
    if (automaton->nb_outputs() == 0 || automaton->nb_state_vars() > max_checked_registers ||
        free_signal_count(*automaton) > max_checked_free_signals)
        return;
    const std::list<std::string> names(model.output_names.begin(), model.output_names.end());
    const std::pair<const char*,
                    int (*)(std::string, b_automaton*, std::list<std::string>, int, check_run*)>
        checks[] = {
            {"always-true", check_always_true_property},
            {"always-false", check_always_false_property},
            {"exists-true", check_exists_true_property},
            {"exists-false", check_exists_false_property},
            {"backward-always-false", check_backward_always_false_property},
        };
    // Every output, those without equation too: neither method gives them a value.
    proof_session session(*automaton, 8);
    for (int output = 0; output < automaton->nb_outputs(); ++output) {
        for (const auto& [name, explore] : checks) {
            const bool explored = explore(model.rst_name, automaton, names, output, nullptr) != 0;
            const proof_check& check = *proof_check_named(name);
            const check_verdict proved =
                verdict_of(check, session.answer(output, check.value, proof_method::ic3));
            session.answer(output, check.value, proof_method::bmc);
            if (proved != (explored ? check_verdict::verified : check_verdict::not_verified)) {
                std::fprintf(stderr, "%s on output %d: exploration and ic3 disagree\n", name,
                             output);
                std::abort();
            }
        }
    }
}

struct harness {
    std::string model_path;
    last_line_buffer diagnostics;
    std::streambuf* previous_diagnostics = nullptr;

    harness() {
        // The model, its log and its report are rewritten for every input: memory-backed
        // files keep the disk out of the loop.
        const char* folder = std::getenv("TMPDIR");
        if (folder == nullptr)
            folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        model_path = std::string(folder) + "/blif_fuzzer." + std::to_string(getpid());
        previous_diagnostics = std::cerr.rdbuf(&diagnostics);
        set_process_end_hook([](int status) { throw process_ended{status}; });
    }
    ~harness() {
        std::cerr.rdbuf(previous_diagnostics);
        for (const char* format : {".blif", ".aig"}) {
            for (const char* suffix : {"", ".log", ".rst"})
                std::remove((model_path + format + suffix).c_str());
        }
    }
    harness(const harness&) = delete;
    harness& operator=(const harness&) = delete;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static harness state;
    const bool aiger =
        size >= 3 && (std::memcmp(data, "aag", 3) == 0 || std::memcmp(data, "aig", 3) == 0);
    const std::string path = state.model_path + (aiger ? ".aig" : ".blif");
    {
        std::ofstream model(path, std::ios::binary | std::ios::trunc);
        model.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The newline mode outlives a load; every input starts from the program's start.
    lex_blif_newline_mode = 0;
    state.diagnostics.clear();
    try {
        const blif_load_result model = load_model(path);
        if (model.loaded)
            run_checks(model);
    } catch (const process_ended& end) {
        if (!is_expected_exit(end.status, state.diagnostics.last_line())) {
            std::fprintf(stderr, "unexpected exit %d after: %s\n", end.status,
                         state.diagnostics.last_line().c_str());
            std::abort();
        }
    }
    return 0;
}
