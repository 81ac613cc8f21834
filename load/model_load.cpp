// The choice of reader for a model file. AIGER and Verilog files go by their extension.
// The scanner and grammar of the BLIF subset read every BLIF file that they read whole; the
// standard reader takes a file in which the scanner would drop characters, or that the
// grammar stops on.
#include "load/model_load.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "aiger/load.h"
#include "base/message.h"
#include "formal/formal_cells.h"
#include "formal/formal_netlist.h"
#include "formal/refused_statements.h"
#include "job/job_file.h"
#include "load/job_design.h"
#include "load/scanner_subset.h"
#include "netlist/load_result.h"
#include "standard_blif/reader.h"
#include "verilog/yosys.h"

namespace {

blif_load_result refused(blif_load_result result, const std::string& message) {
    result.message = message;
    result.automaton.reset();
    result.loaded = false;
    return result;
}

// `result` holds the log and report names and, when the subset reader stopped, its
// message, which comes before the standard reader's own. `formal` holds the formal cells
// that were taken out of the text, when it came from yosys.
blif_load_result load_standard_blif(const std::string& path, const std::string& text,
                                    blif_load_result result, const formal_blif* formal = nullptr) {
    // A design with formal statements and several clocks: the statement says more than the
    // latches do.
    if (formal != nullptr && !formal->cells.empty() && !clocking_refusal(*formal).empty())
        return refused(std::move(result), clocking_refusal(*formal));
    standard_blif_read read = read_standard_blif(text, path);
    const std::string before = std::string(parse_error_message) + "\n";
    if (!read.read)
        return refused(std::move(result), before + read.message);
    if (formal != nullptr) {
        const std::string refusal = add_formal_cells(read.model, *formal);
        if (!refusal.empty())
            return refused(std::move(result), refusal);
    }
    load_netlist(read.model, path, result);
    if (!result.loaded && result.message != dependence_loop_message)
        result.message = before + result.message;
    return result;
}

blif_load_result with_file_names(const std::string& path) {
    blif_load_result result;
    result.log_name = path + ".log";
    result.rst_name = path + ".rst";
    return result;
}

// The design of the job's first task (the job's own when it has none).
blif_load_result load_job_model(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return refused(with_file_names(path), file_not_found_message);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const job_read read = read_job_file(text, path, "");
    if (!read.error.empty())
        return refused(with_file_names(path), read.error);
    return load_job_design(read.jobs.front(), path);
}

} // namespace

blif_load_result load_yosys_output(const std::string& path, const yosys_blif& converted) {
    blif_load_result result = with_file_names(path);
    std::ofstream(result.log_name) << converted.log;
    if (!converted.written)
        return refused(std::move(result), converted.message);
    const kept_statements kept = without_refused_statements(take_formal_cells(converted.blif));
    for (const std::string& warning : kept.warnings)
        fl_show_Smessages(warning);
    const formal_blif& formal = kept.formal;
    return load_standard_blif(path + " (BLIF from yosys)", formal.blif, std::move(result), &formal);
}

blif_load_result load_model(const std::string& path, const std::string& top) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".aag" || extension == ".aig")
        return load_aiger_model(path);
    if (extension == ".sby")
        return load_job_model(path);
    std::ifstream in(path, std::ios::binary);
    in.peek();
    // What cannot be read is told by the subset loader, in its own words.
    if (!in.is_open() || in.bad())
        return load_blif_model(path);
    in.clear();
    if (is_verilog_file(path))
        return load_yosys_output(path, verilog_to_blif(path, top));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    if (characters_outside_scanner(text).empty()) {
        blif_load_result subset = load_blif_model(path);
        if (subset.loaded || subset.message != parse_error_message)
            return subset;
        return load_standard_blif(path, text, std::move(subset));
    }
    blif_load_result result = with_file_names(path);
    // Nothing of this file is dropped: its log is empty.
    std::ofstream log(result.log_name);
    return load_standard_blif(path, text, std::move(result));
}
