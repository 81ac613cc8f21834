// One mode per task: bmc asks each assertion for no failing run up to the depth, prove for
// a proof by IC3, cover for a run reaching each cover within the depth. The job's timeout
// is for the whole task: when it runs out, the properties not yet answered are UNKNOWN and
// the task ends with TIMEOUT, unless an assertion already failed.
#include "job/job_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "formal/assumptions.h"
#include "load/job_design.h"
#include "supervise/supervisor.h"

namespace fs = std::filesystem;

namespace {

// Seconds on a clock that does not follow changes of the wall clock, so the deadline cannot jump.
// Its starting point is arbitrary: only differences mean something.
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A property's name as a file name: bytes other than letters, digits, '_', '-' and '.'
// become '_'.
std::string file_name_of(const std::string& name) {
    // Replacing '/' keeps the file directly in the job's folder. The ranges are spelled out, so
    // the result does not depend on the locale: "u1/a[3]" becomes "u1_a_3_".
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

// The verdict of one outcome, and its share of the task's status: 0 pass, 1 unknown, 2 fail.
int judge(const check_outcome& outcome, const job_description& job, job_verdict& verdict) {
    // The verdict comes in with the path asked for as its vcd, and keeps it only when the check
    // ended with a trace and the file is there. A stopped check is settled first, as UNKNOWN,
    // whatever else the outcome holds.
    const bool trace = outcome.trace_steps >= 0 && outcome.stopped.empty();
    if (!trace || !fs::exists(verdict.vcd))
        verdict.vcd.clear();
    if (!outcome.stopped.empty()) {
        verdict.verdict = "UNKNOWN";
        verdict.detail = outcome.stopped;
        return 1;
    }
    verdict.trace_steps = outcome.trace_steps;
    verdict.bounded = outcome.bounded;
    const std::string steps =
        std::to_string(outcome.trace_steps) + " steps" +
        (trace && job.append > 0 ? " (" + std::to_string(job.append) + " appended)"
                                 : std::string());
    if (trace)
        verdict.appended = job.append;
    if (verdict.property.kind == property_kind::cover) {
        if (outcome.verified) {
            verdict.verdict = "REACHED";
            verdict.detail = "trace " + steps;
            return 0;
        }
        // A bound of 0 or more means the search covered that many steps only; a negative one means
        // the answer rests on an invariant and has no bound. Both count as a failure of the cover.
        verdict.verdict = outcome.bounded >= 0 ? "UNREACHED" : "UNREACHABLE";
        verdict.detail =
            outcome.bounded >= 0
                ? "within " + std::to_string(outcome.bounded) + " steps"
                : "invariant " + std::to_string(outcome.invariant_clauses) + " clauses";
        return 2;
    }
    // Tested before verified, because a bounded answer is weaker: under prove it still reads PASS
    // but counts as unknown, since no failure up to 20 steps proves nothing about step 21.
    if (outcome.bounded >= 0) {
        verdict.verdict = "PASS";
        verdict.detail = "no failure up to " + std::to_string(outcome.bounded) + " steps";
        return job.mode == job_mode::prove ? 1 : 0;
    }
    if (outcome.verified) {
        verdict.verdict = "PASS";
        verdict.detail =
            "proved, invariant " + std::to_string(outcome.invariant_clauses) + " clauses";
        return 0;
    }
    verdict.verdict = "FAIL";
    verdict.detail = "trace " + steps;
    return 2;
}

} // namespace

// Deals the items out in turn, so that shards 1 to count together take each item once: index 2 of
// 3 keeps positions 1, 4, 7 and so on. The count has to be at least 1, or the loop would not
// advance.
std::vector<int> in_shard(const std::vector<int>& items, property_shard shard) {
    std::vector<int> kept;
    for (std::size_t k = static_cast<std::size_t>(shard.index - 1); k < items.size();
         k += static_cast<std::size_t>(shard.count))
        kept.push_back(items[k]);
    return kept;
}

std::string verdict_line(const job_verdict& verdict) {
    return verdict.property.name + "  " + property_kind_name(verdict.property.kind) + " " +
           verdict.property.source + "  " + verdict.verdict + "  " + verdict.detail +
           (verdict.vcd.empty() ? "" : "  " + verdict.vcd);
}

// The callbacks hold out by reference, so the stream has to outlive the report. endl flushes after
// each line, which shows verdicts as they come.
job_report text_report(std::ostream& out) {
    job_report report;
    report.begin = [&out](const job_description& job) {
        if (!job.task.empty())
            out << "task " << job.task << " (" << job_mode_name(job.mode) << ")" << std::endl;
    };
    report.property = [&out](const job_description&, const job_verdict& verdict) {
        out << verdict_line(verdict) << std::endl;
    };
    report.done = [&out](const job_description&, const std::string& status) {
        out << "DONE (" << status << ")" << std::endl;
    };
    return report;
}

// The setup holds a plain pointer to the automaton that model owns, so the model has to stay while
// the setup is in use. Entry k of asked belongs to task k of the setup.
struct job_session::state {
    blif_load_result model;
    worker_setup setup;
    supervision plan;
    std::vector<job_verdict> asked; // by task, property and waveform filled in
    // How many entries at the front of asked have their verdict; give_unknown() fills in the rest.
    std::size_t answered = 0;
    int worst = 0;
    double deadline = 0; // steady seconds; 0 for none
    // Declared last and so destroyed first, while the model and the setup still exist.
    std::unique_ptr<stepped_supervision> run;
};

// Prepares everything up to the supervised run. Where an error or an empty list leaves nothing to
// check, it calls finish() and returns without a run, and step() then answers true at once.
job_session::job_session(const job_description& job, const std::string& folder,
                         property_shard shard, const job_report& report, std::ostream& err)
    : job_(job), report_(report), state_(std::make_unique<state>()) {
    state& s = *state_;
    // Taken before the design is loaded, so that loading counts against the job's time.
    if (job.timeout > 0)
        s.deadline = steady_seconds() + job.timeout;
    if (report_.begin)
        report_.begin(job);
    for (const std::string& note : job.notes)
        err << note << '\n';
    std::error_code error;
    // Shards of one job may share its folder: each leaves the others' waveforms.
    if (shard.count == 1)
        fs::remove_all(folder, error);
    // Reuses error, which a success clears: a failed removal alone does not end the job, an
    // unusable folder does.
    fs::create_directories(folder, error);
    if (error) {
        err << job.file << ": cannot create the folder " << folder << ": " << error.message()
            << '\n';
        finish("ERROR");
        return;
    }
    s.model = load_job_design(job, (fs::path(folder) / "design").string());
    std::string problem = s.model.loaded ? "" : s.model.message;
    // Asked only of a loaded design, as the automaton is read here. Where the assumptions leave no
    // start, assertions would hold for want of a run, so the job ends with ERROR instead.
    if (problem.empty() && !assumptions_hold_at_start(*s.model.automaton))
        problem = job.file + ": " + contradicting_assumptions_message;
    if (!problem.empty()) {
        err << problem << '\n';
        finish("ERROR");
        return;
    }

    const mode_question question = question_of(job.mode);
    s.setup.automaton = s.model.automaton.get();
    s.setup.output_names.assign(s.model.output_names.begin(), s.model.output_names.end());
    // The steps appended after a failure or a cover come on top of the depth.
    s.setup.depth = job.depth + (job.mode == job_mode::prove ? 0 : job.append);
    s.setup.scope = "design";
    // The properties in the order of their places, as the design lists them.
    std::vector<int> order(s.model.output_names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // The sort is stable, so properties of the same place keep the order of the outputs. The
    // values stay output indices of the model: the filter below removes some and renumbers none.
    std::stable_sort(order.begin(), order.end(), [&s](int a, int b) {
        return place_order(property_of_output(s.model, a)) <
               place_order(property_of_output(s.model, b));
    });
    order.erase(
        std::remove_if(order.begin(), order.end(),
                       [&](int i) { return property_of_output(s.model, i).kind != question.kind; }),
        order.end());
    if (order.empty()) {
        err << job.file << ": the design has no " << property_kind_name(question.kind)
            << "s for mode " << job_mode_name(job.mode) << '\n';
        // Without assertions nothing can fail, which is a PASS; a cover job with nothing to reach
        // is an ERROR.
        finish(job.mode == job_mode::cover ? "ERROR" : "PASS");
        return;
    }
    for (int i : in_shard(order, shard)) {
        job_verdict verdict;
        verdict.property = property_of_output(s.model, i);
        verdict.engine = method_name(question.method);
        batch_task task;
        task.output_index = i;
        task.check = question.check;
        const std::string stem = (fs::path(folder) / file_name_of(verdict.property.name)).string();
        task.report = stem + ".rst";
        task.vcd = stem + ".vcd";
        verdict.vcd = task.vcd;
        s.setup.tasks.push_back(task);
        s.asked.push_back(verdict);
    }
    if (s.asked.empty()) {
        finish("PASS"); // more shards than properties: this one has none
        return;
    }
    s.plan.lanes = {question.method};
    s.plan.ranges.emplace_back(0, static_cast<int>(s.setup.tasks.size()));
    // The callback holds this and a reference to err, so the session must not move and err has to
    // outlive the run.
    s.plan.on_outcome = [this, &err](int task, int, const check_outcome& outcome) {
        state& t = *state_;
        job_verdict& verdict = t.asked[static_cast<std::size_t>(task)];
        t.worst = std::max(t.worst, judge(outcome, job_, verdict));
        if (outcome.internal_error)
            err << outcome.stopped << '\n';
        // Counts on outcomes arriving in task order: after task 2, entries 0 to 2 are taken as
        // answered.
        t.answered = static_cast<std::size_t>(task) + 1;
        report_.property(job_, verdict);
    };
    s.run = std::make_unique<stepped_supervision>(s.setup, s.plan);
}

job_session::~job_session() = default;

// Ends the run before the status is reported. A status that is not empty marks the session as
// over: step() and stop() then return at once, so done is not called again by them.
void job_session::finish(const std::string& status) {
    state_->run.reset();
    status_ = status;
    if (report_.done)
        report_.done(job_, status);
}

// The run goes first, so that it delivers no outcome while the open properties are answered here.
// The max() below leaves a failure already counted at 2, so the job can still end with FAIL.
void job_session::give_unknown(const std::string& reason) {
    state& s = *state_;
    s.run.reset();
    for (std::size_t k = s.answered; k < s.asked.size(); ++k) {
        job_verdict& verdict = s.asked[k];
        verdict.verdict = "UNKNOWN";
        verdict.detail = reason;
        verdict.vcd.clear();
        report_.property(job_, verdict);
    }
    s.answered = s.asked.size();
    s.worst = std::max(s.worst, 1);
}

// Advances the run by one slice and tells whether the session is over. The deadline shortens the
// slice: with 50 ms left and a wait of 200, it waits 50.
bool job_session::step(int wait_milliseconds) {
    if (!status_.empty())
        return true;
    state& s = *state_;
    const double now = steady_seconds();
    const bool late = s.deadline > 0 && now >= s.deadline;
    if (!late) {
        const double left = s.deadline > 0 ? (s.deadline - now) * 1000 : wait_milliseconds;
        const int wait = static_cast<int>(std::min<double>(wait_milliseconds, left));
        if (!s.run->step(std::max(wait, 0))) {
            // The deadline may have passed during the slice. The code below then settles the job
            // in this same call, by the verdicts when all are in and as a timeout otherwise.
            if (s.deadline == 0 || steady_seconds() < s.deadline)
                return false;
        } else if (!s.run->error().empty()) {
            give_unknown(s.run->error());
            finish("ERROR");
            return true;
        }
    }
    if (s.answered < s.asked.size()) {
        give_unknown("time limit of the job reached");
        // A property that failed decides the job whatever the open ones would have said, so FAIL
        // wins over TIMEOUT.
        finish(s.worst == 2 ? "FAIL" : "TIMEOUT");
        return true;
    }
    const char* statuses[] = {"PASS", "UNKNOWN", "FAIL"};
    finish(statuses[s.worst]);
    return true;
}

// Ends the session early: the properties still open get the reason, and the job is FAIL if one had
// already failed, otherwise UNKNOWN.
void job_session::stop(const std::string& reason) {
    if (!status_.empty())
        return;
    give_unknown(reason);
    finish(state_->worst == 2 ? "FAIL" : "UNKNOWN");
}

std::string run_job(const job_description& job, const std::string& folder, property_shard shard,
                    const job_report& report, std::ostream& err) {
    job_session session(job, folder, shard, report, err);
    while (!session.step(200)) {
    }
    return session.status();
}

std::string job_folder(const std::string& path, const job_description& job) {
    // Only the last extension goes: "d/a.sby" with the task prove gives "d/a_prove", and without a
    // task "d/a".
    const fs::path stem = fs::path(path).parent_path() / fs::path(path).stem();
    return job.task.empty() ? stem.string() : stem.string() + "_" + job.task;
}

bool outcome_expected(const job_description& job, const std::string& status, property_shard shard) {
    std::string outcome = status;
    std::transform(outcome.begin(), outcome.end(), outcome.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto expected = [&job](const char* word) {
        return std::find(job.expect.begin(), job.expect.end(), word) != job.expect.end();
    };
    // The failing property may lie in another shard, so a shard that passes does not contradict an
    // expected failure.
    if (shard.count > 1 && outcome == "pass" && expected("fail"))
        return true;
    return expected(outcome.c_str());
}

// Returns 2 when the job file cannot be read or parsed, before any job is run; 1 when some job
// ended with a status it does not expect, the remaining jobs being run all the same; and 0
// otherwise.
int run_job_file(const std::string& path, const std::string& task, property_shard shard,
                 const job_report& report, std::ostream& err) {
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
    int status = 0;
    for (const job_description& job : read.jobs) {
        if (!outcome_expected(job, run_job(job, job_folder(path, job), shard, report, err), shard))
            status = 1;
    }
    return status;
}
