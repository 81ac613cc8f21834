/*
 * Gathers a formal job's files in a private folder, runs the job's script there through yosys and
 * hands the outcome to load_yosys_output. Problems travel as text: an empty one lets yosys run,
 * any other skips the run and takes the place of its message. Both ways end in the same call.
 */
#include "load/job_design.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "load/model_load.h"
#include "supervise/private_folder.h"
#include "verilog/yosys.h"

namespace fs = std::filesystem;

namespace {

// Copies the job's files into the folder where its script runs; an error text or "".
std::string gather_files(const job_description& job, const fs::path& folder) {
    // Paths in the job are taken from the job file's folder, not the current one: for
    // proofs/a.sby, rtl/b.v means proofs/rtl/b.v.
    const fs::path base = fs::absolute(job.file).parent_path();
    for (const auto& [name, path] : job.files) {
        const fs::path source = base / path;
        const fs::path target =
            folder / (name.empty() ? fs::path(path).filename() : fs::path(name));
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        // An entry may be a whole folder, and a later entry with the same target replaces the
        // earlier.
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                 error);
        if (error)
            return job.file + ": [files]: cannot copy " + source.string() + ": " + error.message();
    }
    for (const auto& [name, text] : job.inline_files)
        std::ofstream(folder / name) << text;
    return "";
}

} // namespace

blif_load_result load_job_design(const job_description& job, const std::string& path) {
    std::error_code error;
    const private_folder sources(fs::temp_directory_path(error));
    std::string problem = sources.path().empty()
                              ? "no private folder for the job's files could be made"
                              : gather_files(job, sources.path());
    yosys_blif converted;
    if (problem.empty())
        converted =
            script_to_blif(job_script(job), sources.path().string(), job.file + " [script]");
    else
        converted.message = problem;
    return load_yosys_output(path, converted);
}
