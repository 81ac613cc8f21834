// One mode per task: bmc asks each assertion for no failing run up to the depth, prove for
// a proof by IC3, cover for a run reaching each cover within the depth.
#include "job/job_run.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "formal/assumptions.h"
#include "load/job_design.h"
#include "supervise/supervisor.h"

namespace fs = std::filesystem;

namespace {

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A property's name as a file name: bytes other than letters, digits, '_', '-' and '.'
// become '_'.
std::string file_name_of(const std::string& name) {
    std::string file = name;
    for (char& c : file) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!kept)
            c = '_';
    }
    return file;
}

// "f.sv:42" as the file and the line number, so that line 9 comes before line 10.
std::pair<std::string, long> place_order(const model_property& property) {
    const std::size_t colon = property.source.rfind(':');
    if (colon == std::string::npos)
        return {property.source, 0};
    return {property.source.substr(0, colon), std::atol(property.source.c_str() + colon + 1)};
}

struct mode_question {
    property_kind kind; // the properties the mode asks about
    check_kind check;
    check_method method;
};

mode_question question_of(job_mode mode) {
    switch (mode) {
    case job_mode::prove:
        return {property_kind::assertion, check_kind::always_true, check_method::ic3};
    case job_mode::cover:
        return {property_kind::cover, check_kind::exists_true, check_method::bmc};
    case job_mode::bmc:
        break;
    }
    return {property_kind::assertion, check_kind::always_true, check_method::bmc};
}

// The line of one property and its share of the task's status: 0 pass, 1 unknown, 2 fail.
int judge(const check_outcome& outcome, const model_property& property, const job_description& job,
          const std::string& vcd, std::string& line) {
    line = property.name + "  " + property_kind_name(property.kind) + " " + property.source + "  ";
    const bool trace = outcome.trace_steps >= 0 && outcome.stopped.empty();
    const std::string waveform = trace && fs::exists(vcd) ? "  " + vcd : "";
    if (!outcome.stopped.empty()) {
        line += "UNKNOWN  " + outcome.stopped;
        return 1;
    }
    if (property.kind == property_kind::cover) {
        if (outcome.verified) {
            line += "REACHED  trace " + std::to_string(outcome.trace_steps) + " steps" + waveform;
            return 0;
        }
        line += outcome.bounded >= 0
                    ? "UNREACHED  within " + std::to_string(outcome.bounded) + " steps"
                    : "UNREACHABLE  invariant " + std::to_string(outcome.invariant_clauses) +
                          " clauses";
        return 2;
    }
    if (outcome.bounded >= 0) {
        line += "PASS  no failure up to " + std::to_string(outcome.bounded) + " steps";
        return job.mode == job_mode::prove ? 1 : 0;
    }
    if (outcome.verified) {
        line += "PASS  proved, invariant " + std::to_string(outcome.invariant_clauses) + " clauses";
        return 0;
    }
    line += "FAIL  trace " + std::to_string(outcome.trace_steps) + " steps" + waveform;
    return 2;
}

} // namespace

std::vector<int> in_shard(const std::vector<int>& items, property_shard shard) {
    std::vector<int> kept;
    for (std::size_t k = static_cast<std::size_t>(shard.index - 1); k < items.size();
         k += static_cast<std::size_t>(shard.count))
        kept.push_back(items[k]);
    return kept;
}

std::string run_job(const job_description& job, const std::string& folder, property_shard shard,
                    std::ostream& out, std::ostream& err) {
    const auto done = [&out](const std::string& status) {
        out << "DONE (" << status << ")" << std::endl;
        return status;
    };
    for (const std::string& note : job.notes)
        err << note << '\n';
    std::error_code error;
    // Shards of one job may share its folder: each leaves the others' waveforms.
    if (shard.count == 1)
        fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    if (error) {
        err << job.file << ": cannot create the folder " << folder << ": " << error.message()
            << '\n';
        return done("ERROR");
    }
    blif_load_result model = load_job_design(job, (fs::path(folder) / "design").string());
    std::string problem = model.loaded ? "" : model.message;
    if (problem.empty() && !assumptions_hold_at_start(*model.automaton))
        problem = job.file + ": " + contradicting_assumptions_message;
    if (!problem.empty()) {
        err << problem << '\n';
        return done("ERROR");
    }

    const mode_question question = question_of(job.mode);
    worker_setup setup;
    setup.automaton = model.automaton.get();
    setup.output_names.assign(model.output_names.begin(), model.output_names.end());
    setup.depth = job.depth;
    setup.scope = "design";
    setup.time_message = "time limit of the job reached";
    // The properties in the order of their places, as the design lists them.
    std::vector<int> order(model.output_names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&model](int a, int b) {
        return place_order(property_of_output(model, a)) <
               place_order(property_of_output(model, b));
    });
    order.erase(
        std::remove_if(order.begin(), order.end(),
                       [&](int i) { return property_of_output(model, i).kind != question.kind; }),
        order.end());
    if (order.empty()) {
        err << job.file << ": the design has no " << property_kind_name(question.kind)
            << "s for mode " << job_mode_name(job.mode) << '\n';
        return done(job.mode == job_mode::cover ? "ERROR" : "PASS");
    }
    std::vector<model_property> asked;
    for (int i : in_shard(order, shard)) {
        const model_property property = property_of_output(model, i);
        batch_task task;
        task.output_index = i;
        task.check = question.check;
        const std::string stem = (fs::path(folder) / file_name_of(property.name)).string();
        task.report = stem + ".rst";
        task.vcd = stem + ".vcd";
        setup.tasks.push_back(task);
        asked.push_back(property);
    }
    if (asked.empty())
        return done("PASS"); // more shards than properties: this one has none
    supervision plan;
    plan.lanes = {question.method};
    plan.timeout = job.timeout;
    plan.ranges.emplace_back(0, static_cast<int>(setup.tasks.size()));
    int worst = 0;
    plan.on_outcome = [&](int task, int, const check_outcome& outcome) {
        std::string line;
        const batch_task& t = setup.tasks[static_cast<std::size_t>(task)];
        worst = std::max(worst,
                         judge(outcome, asked[static_cast<std::size_t>(task)], job, t.vcd, line));
        if (outcome.internal_error)
            err << outcome.stopped << '\n';
        out << line << std::endl;
    };
    const std::string stopped = supervise(setup, plan);
    if (!stopped.empty()) {
        err << job.file << ": " << stopped << '\n';
        return done("ERROR");
    }
    const char* statuses[] = {"PASS", "UNKNOWN", "FAIL"};
    return done(statuses[worst]);
}

int run_job_file(const std::string& path, const std::string& task, property_shard shard,
                 std::ostream& out, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "trelvane-check: cannot read the job file " << path << '\n';
        return 2;
    }
    const job_read read = read_job_file(file_text(path), path, task);
    if (!read.error.empty()) {
        err << read.error << '\n';
        return 2;
    }
    const fs::path stem = fs::path(path).parent_path() / fs::path(path).stem();
    int status = 0;
    for (const job_description& job : read.jobs) {
        if (!job.task.empty())
            out << "task " << job.task << " (" << job_mode_name(job.mode) << ")" << std::endl;
        const std::string folder =
            job.task.empty() ? stem.string() : stem.string() + "_" + job.task;
        std::string outcome = run_job(job, folder, shard, out, err);
        std::transform(outcome.begin(), outcome.end(), outcome.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (std::find(job.expect.begin(), job.expect.end(), outcome) == job.expect.end())
            status = 1;
    }
    return status;
}
