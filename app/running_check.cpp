/*
 * Runs one check under a supervision that advances only when step is called. The constructor turns
 * the request into a setup and a plan, then creates the supervision from them. During the steps,
 * the plan's callbacks store the outcome, the progress and the last message in this object, where
 * progress_text finds its counts. Once step returns true, there is either an outcome or a
 * non-empty error text.
 */
#include "app/running_check.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// A steady clock has no meaningful date, but its differences are not disturbed when the system
// time is changed.
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

running_check::running_check(b_automaton& automaton, const std::list<std::string>& output_names,
                             const std::string& model_path, const std::string& rst_name,
                             const check_request& request, const check_limits& limits,
                             std::function<void(const std::string&)> show)
    : request_(request), started_at_(steady_seconds()) {
    const bool racing = request.method == check_method::automatic;
    setup_.automaton = &automaton;
    setup_.output_names = output_names;
    setup_.depth = request.depth;
    setup_.scope = fs::path(model_path).stem().string();
    setup_.memory_message = limits.memory_message;
    // An exploration alone behaves as in the window's own thread: its traces reach the
    // standard error stream and its messages are shown as they come. In a race they would
    // only tell why the losing side gave up.
    setup_.verbose = request.method == check_method::explore;
    setup_.relay_messages = request.method == check_method::explore;
    plan_.lanes = racing ? auto_lanes() : std::vector<check_method>{request.method};
    plan_.ceiling = limits.ceiling;
    // A sixteenth of the ceiling is shared by the lanes: 3200 bytes and two lanes give 3200 / 16 /
    // 2 = 100 each. The lanes must therefore be set before this line. A ceiling of 0 or less means
    // no limit here.
    setup_.kept_case_bytes =
        limits.ceiling > 0 ? limits.ceiling / 16 / plan_.lanes.size() : SIZE_MAX;
    plan_.ranges.emplace_back(0, 1);

    // The workers write into a folder of the check's own; the report is moved into place
    // once the check has an outcome, so a stopped check leaves the earlier one.
    folder_.emplace(fs::absolute(rst_name).parent_path());
    batch_task task;
    task.output_index = request.output_index;
    task.check = request.check;
    task.report = rst_name;
    // An empty path means there is no private folder. The trace then goes to the temporary folder,
    // with the process id in its name to keep it apart from those of other running processes.
    if (!folder_->path().empty()) {
        setup_.private_folder = folder_->path().string();
        task.vcd = (folder_->path() / "trace.vcd").string();
    } else {
        folder_.reset();
        temporary_vcd_ =
            (fs::temp_directory_path() / ("trelvane-" + std::to_string(getpid()) + "-trace.vcd"))
                .string();
        task.vcd = temporary_vcd_;
    }
    setup_.tasks.push_back(task);

    // The callbacks hold this object's address, so it must stay in place as long as the
    // supervision lives.
    plan_.on_outcome = [this](int, int lane, const check_outcome& outcome) {
        take_outcome(lane, outcome);
    };
    plan_.on_progress = [this](int, long explored, std::size_t queued) {
        explored_ = explored;
        queued_ = queued;
    };
    plan_.on_message = [this, show = std::move(show)](int, const std::string& text) {
        last_message_shown_ = text;
        show(text);
    };
    // Created last, when the task and all the callbacks are in place.
    supervision_ = std::make_unique<stepped_supervision>(setup_, plan_);
}

running_check::~running_check() {
    // The supervision goes first, since its callbacks use this object and its trace file is
    // removed next. A failed removal is ignored, as a destructor must not throw.
    supervision_.reset();
    if (!temporary_vcd_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_vcd_, ignored);
    }
}

void running_check::take_outcome(int lane, const check_outcome& outcome) {
    check_outcome kept = outcome;
    kept.check = request_.check;
    kept.report = setup_.tasks[0].report;
    keep_answer(setup_, plan_, 0, lane, kept);
    // A negative count means there is no trace to read. The content is kept rather than the path,
    // because the temporary file goes away with this object.
    if (kept.trace_steps >= 0) {
        trace_vcd_ = file_text(setup_.tasks[0].vcd);
    }
    outcome_ = kept;
}

bool running_check::step(int wait_milliseconds) {
    // The supervision ends in the step that delivers the outcome.
    if (!supervision_->step(wait_milliseconds)) {
        return false;
    }
    // An outcome arrives through take_outcome during the step above, so its absence here means
    // failure. The fallback text keeps the error from being empty.
    if (!outcome_ && error_.empty()) {
        error_ = supervision_->error().empty() ? "the check ended without an answer"
                                               : supervision_->error();
    }
    return true;
}

std::string running_check::progress_text() const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", steady_seconds() - started_at_);
    std::string text = std::string(method_name(request_.method)) + ": ";
    // Counts take precedence when there are any. Without them, bmc with depth 20 reads "unrolling
    // up to 20 steps, 3.2 s" after the method's name, while an exploration shows only the time.
    if (explored_ >= 0) {
        text += std::to_string(explored_) + " states explored, " + std::to_string(queued_) +
                " waiting, ";
    } else if (request_.method != check_method::explore) {
        text += request_.method == check_method::bmc
                    ? "unrolling up to " + std::to_string(request_.depth) + " steps, "
                    : std::string("proving, ");
    }
    return text + seconds;
}
