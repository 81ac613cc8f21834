// The batch command's work: the window's load, then the checks in worker processes, with
// progress on a terminal and results as text or JSON in the order they were asked.
#include "cli/runner.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/memory_ceiling.h"
#include "base/memory_watch.h"
#include "base/message.h"
#include "base/process.h"
#include "base/stop_request.h"
#include "cli/job_results.h"
#include "cli/model_warnings.h"
#include "cli/progress.h"
#include "cli/witness_file.h"
#include "formal/assumptions.h"
#include "job/job_run.h"
#include "load/model_load.h"
#include "load/start_from_reset.h"
#include "supervise/check_kind.h"
#include "supervise/private_folder.h"
#include "supervise/supervisor.h"
#include "supervise/trace_tail.h"

namespace fs = std::filesystem;

namespace {

// Also the clock handed to progress_line, which works with differences of its readings only.
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// While alive: messages for the user go to err, and so do the last silenced traces when
// the process ends before any message said why.
class message_routing {
public:
    // Both functions keep err by reference and silencer by pointer, so the two must outlive this
    // object. The silencer is null in verbose mode, when nothing is held back.
    message_routing(std::ostream& err, cerr_silencer* silencer)
        : previous_message_(set_message_function([&err, silencer](const std::string& text) {
              if (silencer != nullptr) {
                  // The message tells the user why, so the traces kept so far are dropped and the
                  // end hook will not show them.
                  silencer->forget_tail();
              }
              err << text << std::endl;
          })),
          previous_hook_(set_process_end_hook([silencer](int) {
              if (silencer != nullptr) {
                  silencer->show_tail();
              }
          })) {}
    ~message_routing() {
        set_process_end_hook(std::move(previous_hook_));
        set_message_function(std::move(previous_message_));
    }
    // A copy would put the previous functions back a second time.
    message_routing(const message_routing&) = delete;
    message_routing& operator=(const message_routing&) = delete;

private:
    message_function previous_message_;
    process_end_hook previous_hook_;
};

// The output indices to check, in the order asked; empty after a message on err.
std::vector<int> chosen_outputs(const cli_options& options,
                                const std::vector<std::string>& output_names, std::ostream& err) {
    std::vector<int> indices;
    if (options.outputs.empty()) {
        if (output_names.empty()) {
            err << "trelvane-check: " << options.model << " has no outputs to check\n";
        }
        for (std::size_t i = 0; i < output_names.size(); ++i) {
            indices.push_back(static_cast<int>(i));
        }
        return indices;
    }
    // Names are looked up one by one, which keeps the order asked; a name given twice gives its
    // index twice.
    for (const std::string& name : options.outputs) {
        std::size_t i = 0;
        while (i < output_names.size() && output_names[i] != name) {
            ++i;
        }
        if (i == output_names.size()) {
            err << "trelvane-check: no output '" << name << "' in " << options.model
                << " (its outputs:";
            for (std::size_t k = 0; k < output_names.size(); ++k) {
                err << (k == 0 ? " " : ", ") << output_names[k];
            }
            err << ")\n";
            // One unknown name refuses the whole request, even when others were found.
            return {};
        }
        indices.push_back(static_cast<int>(i));
    }
    return indices;
}

std::string seconds_text(double seconds) {
    // std::to_string gives six decimals, so 0.5 comes as "0.500000" and ends as "0.5", and 10
    // comes as "10.000000" and ends as "10". The point stops the erasure before the zeros of the
    // whole part.
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Creates the folder the option names; false after a message on err.
bool make_folder(const std::string& folder, const char* what, std::ostream& err) {
    std::error_code error;
    // This form reports through error instead of throwing, and a folder that already exists is no
    // error.
    fs::create_directories(folder, error);
    if (error) {
        err << "trelvane-check: cannot create the " << what << " folder '" << folder
            << "': " << error.message() << "\n";
        return false;
    }
    return true;
}

// The checks asked of a property: those of -c, or, without -c, the one question that a
// formal statement asks (an assertion always true, a cover reached).
std::vector<check_kind> checks_of(const cli_options& options, const model_property& property) {
    // Checks named with -c apply to formal statements as well; plain outputs take options.checks
    // in either case.
    if (!options.default_checks || property.kind == property_kind::output) {
        return options.checks;
    }
    return {property.kind == property_kind::assertion ? check_kind::always_true
                                                      : check_kind::exists_true};
}

// Holds references only, so what it is built from must live until run_checks returns.
struct batch_run {
    const cli_options& options;
    std::ostream& out;
    std::ostream& err;
    cerr_silencer* silencer;
};

// Returns the exit status. Requests, folders and models that cannot be used end in 2, a stopped
// load or a failed supervision in 1; otherwise the outcomes decide. The model is loaded and tested
// in this process first, so a bad request ends before any worker starts.
int run_checks(const batch_run& batch) {
    const cli_options& options = batch.options;
    std::ostream& err = batch.err;
    // A job file takes its own path and returns here, so the memory ceiling, the folders and the
    // output choice below do not apply to it.
    if (fs::path(options.model).extension() == ".sby") {
        const job_report report =
            options.json ? json_report(batch.out, err) : text_report(batch.out);
        return run_job_file(options.model, options.task, {options.shard, options.shards}, report,
                            err);
    }
    std::string environment_error;
    // The environment is read only without --max-memory, so a malformed variable cannot stop a run
    // that names its ceiling.
    const std::uint64_t ceiling = options.max_memory
                                      ? *options.max_memory
                                      : memory_ceiling_from_environment(environment_error);
    if (!environment_error.empty()) {
        err << "trelvane-check: " << environment_error << "\nTry 'trelvane-check --help'.\n";
        return 2;
    }
    // Done before the load, so a folder that cannot be made is reported without waiting for the
    // model.
    if ((!options.report_dir.empty() && !make_folder(options.report_dir, "report", err)) ||
        (!options.vcd_dir.empty() && !make_folder(options.vcd_dir, "waveform", err))) {
        return 2;
    }

    worker_setup setup;
    setup.memory_message = memory_ceiling_message(
        ceiling, "--max-memory SIZE or " + std::string(memory_ceiling_variable));
    setup.time_message = "time limit of " + seconds_text(options.timeout) +
                         " s reached. Raise it with --timeout SECONDS (0 for none).";

    blif_load_result model;
    {
        // The watch covers the load alone, which runs in this process; the inner block ends it
        // before the workers are planned.
        memory_watch watch(ceiling, setup.memory_message);
        watch.start_computation();
        try {
            model = load_model(options.model, options.top);
        } catch (const check_stopped& stop) {
            err << "trelvane-check: " << options.model << ": " << stop.what() << "\n";
            return 1;
        }
        watch.end_computation();
    }
    if (!model.loaded) {
        // Traces held back during the load may explain the failure, so they are shown ahead of the
        // message.
        if (batch.silencer != nullptr) {
            batch.silencer->show_tail();
        }
        err << model.message << std::endl;
        return 2;
    }
    // Has to come before the assumptions are tested below, as that test is about the state the
    // checks start from.
    if (!options.reset.input.empty()) {
        const std::string refusal = start_from_reset(model, options.reset);
        if (!refusal.empty()) {
            err << "trelvane-check: " << options.model << ": " << refusal << "\n";
            return 2;
        }
    }
    std::vector<int> indices = chosen_outputs(options, model.output_names, err);
    if (indices.empty()) {
        return 2;
    }
    // The shard is cut from the chosen outputs, so an empty list means something else on each side
    // of this line: nothing to check before it, an idle shard after it.
    indices = in_shard(indices, {options.shard, options.shards});
    if (indices.empty()) {
        return 0; // more shards than properties: this one has none
    }
    if (!assumptions_hold_at_start(*model.automaton)) {
        err << "trelvane-check: " << options.model << ": " << contradicting_assumptions_message
            << "\n";
        return 2;
    }
    // Only a note to the user; the run goes on.
    if (outputs_replaced(model)) {
        err << "trelvane-check: " << options.model
            << " has formal statements: its assertions and covers are checked, not its outputs\n";
    }
    for (const std::string& warning : missing_definition_warnings(*model.automaton, indices)) {
        err << warning << '\n';
    }

    // A plain pointer into model, which must therefore stay alive and in place until supervise
    // returns.
    setup.automaton = model.automaton.get();
    setup.output_names.assign(model.output_names.begin(), model.output_names.end());
    // 0 stands for no limit and becomes the largest value the limit can hold.
    setup.case_limit = options.max_cases == 0 ? SIZE_MAX : options.max_cases;
    setup.depth = options.depth;
    setup.scope = fs::path(options.model).stem().string();
    setup.verbose = options.verbose;
    setup.columns = {model.witness_inputs, model.witness_latches};
    setup.properties = model.properties;

    supervision plan;
    // The automatic method gives each check several lanes, one per method; a named method is a
    // single lane.
    const bool racing = options.method == check_method::automatic;
    plan.lanes = racing ? auto_lanes() : std::vector<check_method>{options.method};
    // An output is the smallest share of work when jobs run side by side, so more jobs than
    // outputs would have nothing to do.
    plan.jobs = std::min<int>(options.jobs, static_cast<int>(indices.size()));
    plan.timeout = options.timeout;
    plan.ceiling = ceiling;
    // What workers keep only to go faster gets a sixteenth of their share of the ceiling.
    const std::size_t workers = static_cast<std::size_t>(plan.jobs) * plan.lanes.size();
    // With a ceiling of 8 GiB, 4 jobs and 2 lanes, each of the 8 workers may keep 8 GiB / 16 / 8 =
    // 64 MiB. Without a ceiling there is no limit.
    setup.kept_case_bytes = ceiling > 0 ? ceiling / 16 / workers : SIZE_MAX;
    // Where the checks of each output start: one worker runs them in a row.
    std::vector<int> first_tasks;
    for (int index : indices) {
        first_tasks.push_back(static_cast<int>(setup.tasks.size()));
        for (check_kind check : checks_of(options, property_of_output(model, index))) {
            batch_task task;
            task.output_index = index;
            task.check = check;
            task.report = options.report_dir.empty()
                              ? model.rst_name
                              : report_file(options.report_dir, model.output_names[index], check);
            if (!options.vcd_dir.empty()) {
                task.vcd = fs::path(report_file(options.vcd_dir, model.output_names[index], check))
                               .replace_extension(".vcd")
                               .string();
            }
            // Only the always_false check gets a witness file. The number passed is the index this
            // task is about to take, as it is added just below.
            if (!options.witness_file.empty() && check == check_kind::always_false) {
                task.witness =
                    task_witness_file(options.witness_file, static_cast<int>(setup.tasks.size()));
            }
            setup.tasks.push_back(task);
        }
    }
    const int tasks = static_cast<int>(setup.tasks.size());
    // With one job a single range holds every task, so they are run in a row across outputs.
    if (plan.jobs == 1) {
        plan.ranges.emplace_back(0, tasks);
    } else {
        // The total closes the last range. Two outputs with 3 and 2 checks give starts 0 and 3,
        // then 5, and so the ranges 0 to 3 and 3 to 5, the end not included.
        first_tasks.push_back(tasks);
        for (std::size_t k = 0; k + 1 < first_tasks.size(); ++k) {
            plan.ranges.emplace_back(first_tasks[k], first_tasks[k + 1]);
        }
    }
    // Declared outside the if, so the folder object lives past supervise, while workers may still
    // write there.
    std::optional<private_folder> folder;
    if (workers > 1) {
        // The path is made absolute first because a bare file name has no parent path.
        const fs::path beside = options.report_dir.empty()
                                    ? fs::absolute(model.rst_name).parent_path()
                                    : fs::path(options.report_dir);
        folder.emplace(beside);
        if (folder->path().empty()) {
            err << "trelvane-check: cannot create a folder for the workers' reports in '"
                << beside.string() << "'\n";
            return 2;
        }
        setup.private_folder = folder->path().string();
    }

    // Taken over all chosen outputs beforehand, since lines are printed as results arrive and
    // cannot be widened later.
    std::size_t output_width = 0;
    for (int index : indices) {
        output_width = std::max(output_width, model.output_names[index].size());
    }
    std::optional<progress_line> progress;
    // -1 is no task's index, so the first report of progress sets up a line.
    int progress_task = -1;
    std::vector<check_outcome> outcomes;
    // Indexed by task, while outcomes grows in the order of arrival; a task without an outcome
    // stays empty here.
    std::vector<std::optional<check_outcome>> outcome_of_task(setup.tasks.size());
    // Both callbacks capture locals by reference, so they may be called only while this function
    // runs, which supervise does.
    plan.on_progress = [&](int task, long explored, std::size_t queued) {
        // Carriage returns and erase codes would only clutter a log file or a pipe.
        if (!isatty(STDERR_FILENO)) {
            return;
        }
        if (task != progress_task) {
            const batch_task& t = setup.tasks[static_cast<std::size_t>(task)];
            // A new object starts its delay afresh, so each task must run for half a second before
            // its line appears.
            progress.emplace(err, model.output_names[t.output_index] + " " + check_name(t.check),
                             steady_seconds);
            progress_task = task;
        }
        progress->update(explored, queued);
    };
    plan.on_outcome = [&](int task, int lane, const check_outcome& result) {
        // The progress line is erased first, or the result would be printed over its remains on a
        // terminal.
        if (progress) {
            progress->finish();
            progress.reset();
            progress_task = -1;
        }
        const batch_task& t = setup.tasks[static_cast<std::size_t>(task)];
        // The result comes in as const, so a copy takes the names and paths that the task and the
        // model know.
        check_outcome outcome = result;
        outcome.output = model.output_names[t.output_index];
        const model_property property = property_of_output(model, t.output_index);
        // For a plain output, kind and source are left as they came.
        if (property.kind != property_kind::output) {
            outcome.kind = property_kind_name(property.kind);
            outcome.source = property.source;
        }
        outcome.check = t.check;
        outcome.report = t.report;
        // A reset text that is not empty is what makes json_line write the three reset keys.
        if (!options.reset.input.empty()) {
            outcome.reset = reset_text(options.reset);
            outcome.reset_cycles = options.reset.steps;
            outcome.hold_reset_inactive = options.reset.hold_inactive;
        }
        keep_answer(setup, plan, task, lane, outcome);
        if (outcome.internal_error) {
            err << outcome.stopped << std::endl;
        }
        batch.out << (options.json ? json_line(outcome) : result_line(outcome, output_width))
                  << std::endl;
        outcomes.push_back(outcome);
        outcome_of_task[static_cast<std::size_t>(task)] = outcome;
    };
    // The callbacks above fill outcomes during this call. On an error, lines already printed stay,
    // but their verdicts no longer decide the status.
    const std::string error = supervise(setup, plan);
    if (!error.empty()) {
        err << "trelvane-check: " << error << "\n";
        return 1;
    }
    // Waits for the outcomes of all tasks. A failure here returns 2 in place of the status of the
    // checks.
    if (!options.witness_file.empty() &&
        !write_witness_file(options.witness_file, model, setup, outcome_of_task, err)) {
        return 2;
    }
    return exit_status(outcomes);
}

} // namespace

int run_batch(const cli_options& options, std::ostream& out) {
    std::optional<cerr_silencer> silencer;
    if (!options.verbose) {
        silencer.emplace();
    }
    // Writes to the buffer std::cerr had before it was silenced, so the command's own messages
    // still reach the user.
    std::ostream err(silencer ? silencer->original() : std::cerr.rdbuf());
    // Flushes after each output, so no message is left in a buffer if the process ends abruptly.
    err.setf(std::ios::unitbuf);
    // Declared last and so destroyed first: the previous functions are back in place before err
    // and the silencer go away.
    message_routing routing(err, silencer ? &*silencer : nullptr);
    return run_checks({options, out, err, silencer ? &*silencer : nullptr});
}
