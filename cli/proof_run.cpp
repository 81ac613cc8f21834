// Checks answered by the proof engine: the session is made once per model, each check asks
// it one question and gets the verdict from the check's table entry.
#include "cli/proof_run.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "blif/load.h"
#include "cli/json.h"
#include "cli/runner.h"
#include "proof/circuit.h"
#include "proof/internal_error.h"
#include "proof/proof_check.h"
#include "proof/report.h"
#include "proof/session.h"
#include "proof/vcd.h"

namespace {

// A steady clock does not jump when the system time is set. Its origin is arbitrary, so only the
// difference of two readings means something.
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// The entry is found by the check's name and the pointer is followed without a test, so a check
// kind that comes here must have an entry of the same name in the table.
const proof_check& table_entry(check_kind check) {
    return *proof_check_named(check_name(check));
}

// Needs outcome.answer to be set. The engine's answer alone is no verdict: the table entry of the
// check says how to read it.
check_verdict verdict(const proof_outcome& outcome) {
    return verdict_of(table_entry(outcome.check), *outcome.answer);
}

// Writes the waveform of the answer's trace, making its folder on the first one; false
// after a message on err.
bool write_waveform(const cli_options& options, const proof_session& session,
                    const proof_outcome& outcome, std::ostream& err) {
    // Only the last extension, .rst, is replaced, so the check's name stays in the file name and
    // the waveform has the same stem as the report.
    const std::string path =
        std::filesystem::path(report_file(options.vcd_dir, outcome.output, outcome.check))
            .replace_extension(".vcd")
            .string();
    // A folder that cannot be made shows as a file that cannot be written.
    std::error_code ignored;
    std::filesystem::create_directories(options.vcd_dir, ignored);
    std::ofstream file(path, std::ios::binary);
    write_vcd(file, session.circuit(), outcome.answer->witness,
              std::filesystem::path(options.model).stem().string());
    // The flush forces buffered bytes out, so a file that did not open and a write that failed
    // late, as on a full disk, both show in this one test.
    if (!file.flush()) {
        err << "trelvane-check: cannot write the waveform '" << path << "'\n";
        return false;
    }
    return true;
}

} // namespace

std::string proof_result_line(const proof_outcome& outcome, std::size_t output_width) {
    const proof_answer& answer = *outcome.answer;
    std::string verdict_text;
    switch (verdict(outcome)) {
    case check_verdict::verified:
        verdict_text = "VERIFIED";
        break;
    case check_verdict::not_verified:
        verdict_text = "NOT VERIFIED";
        break;
    case check_verdict::bounded:
        // The bound is taken from the answer, not from the depth option.
        verdict_text = "NO COUNTEREXAMPLE UP TO " + std::to_string(answer.bound);
        break;
    }
    // Columns as in the lines of the exploring checks.
    std::ostringstream line;
    // std::setw holds for the next item only and is therefore repeated, while std::left stays in
    // force. A text longer than its width is written whole: with a bound, the verdict passes its
    // 12 characters and moves the rest of the line.
    line << std::left << std::setw(static_cast<int>(output_width)) << outcome.output << "  "
         << std::setw(static_cast<int>(check_name(check_kind::backward_always_false).size()))
         << check_name(outcome.check) << "  " << std::setw(12) << verdict_text << "  "
         << method_name(answer);
    // An answer that is neither reachable nor unreachable has no trace and no invariant, so the
    // line goes straight on to the time.
    if (answer.verdict == reach_verdict::reachable) {
        line << "  trace " << answer.witness.steps.size() << " steps";
    } else if (answer.verdict == reach_verdict::unreachable) {
        line << "  invariant " << answer.invariant.size() << " clauses  frames " << answer.frames;
    }
    line << "  " << seconds_text(outcome.seconds) << " s";
    return line.str();
}

std::string proof_json_line(const proof_outcome& outcome) {
    const proof_answer& answer = *outcome.answer;
    const check_verdict v = verdict(outcome);
    std::string line = "{\"output\": " + json_string(outcome.output) + ", \"check\": \"" +
                       check_name(outcome.check) + "\", \"method\": \"" + method_name(answer) +
                       "\", \"verified\": ";
    // With a bound of 20 the object reads "verified": null, "bounded": 20, so a reader cannot take
    // an open question for a failed check.
    line += v == check_verdict::bounded ? "null" : v == check_verdict::verified ? "true" : "false";
    if (v == check_verdict::bounded) {
        line += ", \"bounded\": " + std::to_string(answer.bound);
    }
    const bool traced = answer.verdict == reach_verdict::reachable;
    line += std::string(", \"findings\": ") + (traced ? "1" : "0") + ", \"states\": null";
    if (traced) {
        line += ", \"trace_steps\": " + std::to_string(answer.witness.steps.size());
    }
    // Depends on the method and not on the answer: an ic3 run that found a trace has its frames
    // here, while the text line shows frames only beside an invariant.
    if (answer.method == proof_method::ic3) {
        line += ", \"frames\": " + std::to_string(answer.frames);
    }
    if (answer.verdict == reach_verdict::unreachable) {
        line += ", \"invariant_clauses\": " + std::to_string(answer.invariant.size());
    }
    return line + ", \"seconds\": " + seconds_text(outcome.seconds) +
           ", \"report\": " + json_string(outcome.report) + "}";
}

int run_proof_checks(const cli_options& options, const blif_load_result& model,
                     const std::vector<int>& outputs, std::ostream& out, std::ostream& err) {
    std::size_t output_width = 0;
    for (int index : outputs) {
        output_width = std::max(output_width, model.output_names[index].size());
    }
    // Any method other than ic3 is run as bmc here.
    const proof_method method =
        options.method == check_method::ic3 ? proof_method::ic3 : proof_method::bmc;
    // These starting values make a run without checks return 0.
    bool bounded = false;
    bool all_verified = true;
    try {
        // Built inside the try block, so an internal error while the session is set up also ends
        // in status 70.
        proof_session session(*model.automaton, options.depth);
        for (int index : outputs) {
            for (check_kind check : options.checks) {
                proof_outcome outcome;
                outcome.output = model.output_names[index];
                outcome.check = check;
                outcome.report = options.report_dir.empty()
                                     ? model.rst_name
                                     : report_file(options.report_dir, outcome.output, check);
                const double start = steady_seconds();
                // The outcome borrows the answer from the session. It is used up within this pass,
                // before the session gets its next question. The time taken covers the answer
                // alone, not the writing of the report or waveform.
                outcome.answer = &session.answer(index, table_entry(check).value, method);
                outcome.seconds = steady_seconds() - start;
                std::ofstream report(outcome.report, std::ios::binary);
                write_proof_report(report, session.circuit(), table_entry(check), *outcome.answer);
                // Comes before the result line: when the waveform cannot be written, this check
                // prints no line and the remaining checks are not run.
                if (!options.vcd_dir.empty() &&
                    outcome.answer->verdict == reach_verdict::reachable &&
                    !write_waveform(options, session, outcome, err)) {
                    return 2;
                }
                // std::endl flushes, so each result can be read while later checks are still
                // running.
                out << (options.json ? proof_json_line(outcome)
                                     : proof_result_line(outcome, output_width))
                    << std::endl;
                bounded = bounded || verdict(outcome) == check_verdict::bounded;
                all_verified = all_verified && verdict(outcome) == check_verdict::verified;
            }
        }
    } catch (const proof_internal_error& error) {
        err << error.what() << std::endl;
        return 70;
    }
    // An open bound outweighs a failed check: one of each gives 1, not 3.
    return bounded ? 1 : all_verified ? 0 : 3;
}
