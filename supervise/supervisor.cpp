#include "supervise/supervisor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "base/memory_ceiling.h"
#include "supervise/worker_record.h"

namespace {

// How long a worker may take to stop after it was asked before it is killed.
constexpr double grace_seconds = 2.0;
// In a race, how long an answer of another lane waits for the first lane's (exploration):
// on checks that both answer quickly, every run then gives the same line.
constexpr double first_lane_preference_seconds = 0.25;
constexpr int watch_milliseconds = 20;

double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct worker_process {
    int lane = 0;
    pid_t pid = -1;
    int commands = -1;   // we write
    int records = -1;    // we read
    std::string pending; // an unfinished record line
    int last = 0;        // the end of the range it was given
    int next = 0;        // the first task of the range it has not finished
    int running = -1;    // the task it reported started and not finished
    double started_at = 0;
    double asked_to_stop_at = -1;
    std::string stop_reason; // the message of a task it was asked to stop
    bool killed = false;
    std::uint64_t resident = 0;

    bool idle() const { return next >= last; }
};

// In a race, an answer of a lane other than the first, waiting for the first lane's.
struct waiting_answer {
    check_outcome outcome;
    int lane = -1;    // -1: none waits
    double until = 0; // when it wins if the first lane has not answered
};

std::string exit_text(int status) {
    if (WIFSIGNALED(status)) {
        return "the worker process running the check ended on signal " +
               std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    }
    return "the worker process running the check ended with status " +
           std::to_string(WEXITSTATUS(status));
}

} // namespace

class supervisor {
public:
    supervisor(const worker_setup& setup, supervision& plan)
        : setup_(setup), plan_(plan), racing_(plan.lanes.size() > 1), outcomes_(setup.tasks.size()),
          winners_(setup.tasks.size(), 0), failures_(setup.tasks.size()),
          waiting_(setup.tasks.size()), figures_(setup.tasks.size()) {}

    ~supervisor() { end_all(); }
    supervisor(const supervisor&) = delete;
    supervisor& operator=(const supervisor&) = delete;

    std::string run() {
        while (!step(watch_milliseconds)) {
        }
        return error_;
    }

    // Waits at most the given time for records, then does what is due. True once every
    // outcome was delivered or the run could not go on.
    bool step(int wait_milliseconds) {
        const int tasks = static_cast<int>(setup_.tasks.size());
        if (!finished_ && delivered_ < tasks) {
            error_ = hand_out_work();
            if (error_.empty()) {
                wait_for_records(wait_milliseconds);
                watch_resources();
                take_waiting_answers();
                deliver();
            }
        }
        if (!finished_ && (!error_.empty() || delivered_ >= tasks)) {
            end_all();
            finished_ = true;
        }
        return finished_;
    }

    const std::string& failure() const { return error_; }

private:
    int lane_count() const { return static_cast<int>(plan_.lanes.size()); }

    // The next range for an idle worker of the lane: in one lane, the next range of the
    // plan; in a race, the first task that the lane can still answer and that none of its
    // workers holds. Nothing when there is none.
    std::optional<std::pair<int, int>> next_range(int lane) {
        if (!racing_) {
            if (plan_.ranges.empty()) {
                return std::nullopt;
            }
            std::pair<int, int> range = plan_.ranges.front();
            plan_.ranges.pop_front();
            return range;
        }
        for (int task = 0; task < static_cast<int>(outcomes_.size()); ++task) {
            const std::size_t t = static_cast<std::size_t>(task);
            const bool answered = outcomes_[t] || waiting_[t].lane == lane;
            if (answered || failures_[t][static_cast<std::size_t>(lane)] ||
                !lane_runs(plan_.lanes[static_cast<std::size_t>(lane)], setup_.tasks[t].check)) {
                continue;
            }
            const bool held = std::any_of(workers_.begin(), workers_.end(), [&](const auto& w) {
                return w->lane == lane && !w->idle() && w->next == task;
            });
            if (!held) {
                return std::make_pair(task, task + 1);
            }
        }
        return std::nullopt;
    }

    std::string hand_out_work() {
        for (int lane = 0; lane < lane_count(); ++lane) {
            for (const auto& w : workers_) {
                if (w->lane == lane && w->idle() && w->commands >= 0) {
                    if (std::optional<std::pair<int, int>> range = next_range(lane)) {
                        give(*w, *range);
                    } else {
                        // Nothing will be left for it: it ends when its commands end.
                        close(w->commands);
                        w->commands = -1;
                    }
                }
            }
            auto count = std::count_if(workers_.begin(), workers_.end(),
                                       [lane](const auto& w) { return w->lane == lane; });
            for (; count < plan_.jobs; ++count) {
                std::optional<std::pair<int, int>> range = next_range(lane);
                if (!range) {
                    break;
                }
                std::string error = start_worker(lane);
                if (!error.empty()) {
                    return error;
                }
                give(*workers_.back(), *range);
            }
        }
        return "";
    }

    void give(worker_process& w, std::pair<int, int> range) {
        w.next = range.first;
        w.last = range.second;
        const std::string command =
            std::to_string(range.first) + " " + std::to_string(range.second) + "\n";
        // A worker that already ended shows up as the end of its records.
        if (write(w.commands, command.data(), command.size()) < 0) {
            w.killed = true;
        }
    }

    std::string start_worker(int lane) {
        int commands[2];
        int records[2];
        if (pipe2(commands, O_CLOEXEC) != 0) {
            return std::string("cannot start a worker process: ") + std::strerror(errno);
        }
        if (pipe2(records, O_CLOEXEC) != 0) {
            close(commands[0]);
            close(commands[1]);
            return std::string("cannot start a worker process: ") + std::strerror(errno);
        }
        std::cout.flush();
        std::cerr.flush();
        const pid_t pid = fork();
        if (pid < 0) {
            const std::string error =
                std::string("cannot start a worker process: ") + std::strerror(errno);
            for (int fd : {commands[0], commands[1], records[0], records[1]}) {
                close(fd);
            }
            return error;
        }
        if (pid == 0) {
            // The ends of the other workers' pipes must not stay open here, or those
            // workers would never see the end of their commands.
            for (const auto& w : workers_) {
                close(w->commands);
                close(w->records);
            }
            close(commands[1]);
            close(records[0]);
            signal(SIGPIPE, SIG_DFL);
            run_worker(setup_, plan_.lanes[static_cast<std::size_t>(lane)], lane, commands[0],
                       records[1]);
        }
        close(commands[0]);
        close(records[1]);
        auto w = std::make_unique<worker_process>();
        w->lane = lane;
        w->pid = pid;
        w->commands = commands[1];
        w->records = records[0];
        workers_.push_back(std::move(w));
        return "";
    }

    void wait_for_records(int wait_milliseconds) {
        std::vector<pollfd> waiting(workers_.size());
        std::transform(workers_.begin(), workers_.end(), waiting.begin(), [](const auto& w) {
            return pollfd{w->records, POLLIN, 0};
        });
        if (poll(waiting.data(), waiting.size(), wait_milliseconds) <= 0) {
            return;
        }
        // Index loop: a worker that ended is removed from workers_.
        for (std::size_t i = 0, k = 0; i < waiting.size(); ++i) {
            worker_process& w = *workers_[k];
            if ((waiting[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                ++k;
                continue;
            }
            char buffer[4096];
            const ssize_t got = read(w.records, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                ++k;
                continue;
            }
            if (got <= 0) {
                ended(k);
                continue;
            }
            w.pending.append(buffer, static_cast<std::size_t>(got));
            std::size_t end;
            while ((end = w.pending.find('\n')) != std::string::npos) {
                const std::string line = w.pending.substr(0, end);
                w.pending.erase(0, end + 1);
                if (std::optional<worker_record> record = decode_record(line)) {
                    take(w, *record);
                }
            }
            ++k;
        }
    }

    void take(worker_process& w, const worker_record& record) {
        const std::size_t task = static_cast<std::size_t>(record.task);
        if (task >= outcomes_.size()) {
            return;
        }
        switch (record.type) {
        case worker_record::kind::started:
            w.running = record.task;
            w.started_at = steady_seconds();
            w.asked_to_stop_at = -1;
            w.stop_reason.clear();
            if (outcomes_[task]) {
                send_stop(w, abandon_signal(), abandoned_text);
            }
            break;
        case worker_record::kind::progress:
            figures_[task] = record;
            if (record.task == delivered_ && plan_.on_progress) {
                plan_.on_progress(record.task, record.explored, record.queued);
            }
            break;
        case worker_record::kind::finished:
            w.running = -1;
            w.next = record.task + 1;
            settle(record.task, w.lane, record.outcome);
            break;
        case worker_record::kind::message:
            if (plan_.on_message) {
                plan_.on_message(record.task, record.text);
            }
            break;
        }
    }

    // Whether the lane may still answer the task: it runs such checks and did not stop on it.
    bool may_answer(std::size_t t, int lane) const {
        return !failures_[t][static_cast<std::size_t>(lane)] &&
               lane_runs(plan_.lanes[static_cast<std::size_t>(lane)], setup_.tasks[t].check);
    }

    // A lane ended a task. Without a race its outcome stands. In a race an answer of the
    // first lane wins at once; another lane's answer waits a moment for the first lane's
    // (take_waiting_answers), then wins; the other lane drops the check. A stop stands once
    // no other lane can answer.
    void settle(int task, int lane, const check_outcome& outcome) {
        const std::size_t t = static_cast<std::size_t>(task);
        if (outcomes_[t] || outcome.stopped == abandoned_text) {
            return;
        }
        if (racing_ && !outcome.stopped.empty() && !outcome.internal_error) {
            failures_[t][static_cast<std::size_t>(lane)] = true;
            if (waiting_[t].lane >= 0) {
                const waiting_answer answer = waiting_[t];
                decide(task, answer.lane, answer.outcome);
                return;
            }
            for (int other = 0; other < lane_count(); ++other) {
                if (may_answer(t, other)) {
                    return;
                }
            }
        } else if (racing_ && lane != 0 && outcome.stopped.empty() && may_answer(t, 0)) {
            waiting_[t] =
                waiting_answer{outcome, lane, steady_seconds() + first_lane_preference_seconds};
            return;
        }
        decide(task, lane, outcome);
    }

    // Answers that waited long enough for the first lane's.
    void take_waiting_answers() {
        const double now = steady_seconds();
        for (std::size_t t = 0; t < waiting_.size(); ++t) {
            if (waiting_[t].lane >= 0 && waiting_[t].until <= now) {
                const waiting_answer answer = waiting_[t];
                decide(static_cast<int>(t), answer.lane, answer.outcome);
            }
        }
    }

    // The outcome of the task: the other lanes drop it.
    void decide(int task, int lane, const check_outcome& outcome) {
        const std::size_t t = static_cast<std::size_t>(task);
        waiting_[t] = waiting_answer();
        outcomes_[t] = outcome;
        winners_[t] = lane;
        for (const auto& w : workers_) {
            if (w->running == task) {
                send_stop(*w, abandon_signal(), abandoned_text);
            }
        }
    }

    // The worker at index k closed its records: it ended. A task it was running without an
    // outcome stopped; without a race the rest of its range goes first to the next worker.
    void ended(std::size_t k) {
        std::unique_ptr<worker_process> w = std::move(workers_[k]);
        workers_.erase(workers_.begin() + static_cast<long>(k));
        int status = 0;
        while (waitpid(w->pid, &status, 0) < 0 && errno == EINTR) {
        }
        close(w->records);
        if (w->commands >= 0) {
            close(w->commands);
        }
        int resume = w->next;
        if (w->running >= 0) {
            check_outcome outcome;
            const worker_record& reached = figures_[static_cast<std::size_t>(w->running)];
            outcome.findings = reached.outcome.findings;
            outcome.states = reached.outcome.states;
            outcome.seconds = steady_seconds() - w->started_at;
            outcome.stopped = !w->stop_reason.empty() ? w->stop_reason : exit_text(status);
            settle(w->running, w->lane, outcome);
            resume = w->running + 1;
        }
        if (!racing_ && resume < w->last) {
            plan_.ranges.emplace_front(resume, w->last);
        }
    }

    void send_stop(worker_process& w, int signal, const std::string& reason) {
        w.asked_to_stop_at = steady_seconds();
        w.stop_reason = reason;
        sigval value{};
        value.sival_int = w.running;
        sigqueue(w.pid, signal, value);
    }

    void kill_worker(worker_process& w) {
        if (!w.killed) {
            kill(w.pid, SIGKILL);
            w.killed = true;
        }
    }

    void watch_resources() {
        const double now = steady_seconds();
        for (const auto& w : workers_) {
            if (w->running < 0 || w->killed) {
                continue;
            }
            if (w->asked_to_stop_at >= 0) {
                if (now - w->asked_to_stop_at > grace_seconds) {
                    kill_worker(*w);
                }
            } else if (plan_.timeout > 0 && now - w->started_at > plan_.timeout) {
                send_stop(*w, time_stop_signal, setup_.time_message);
            }
        }
        if (plan_.ceiling == 0 || workers_.empty()) {
            return;
        }
        std::uint64_t total = resident_bytes(getpid());
        worker_process* largest = nullptr;
        for (const auto& w : workers_) {
            w->resident = w->killed ? 0 : resident_bytes(w->pid);
            total += w->resident;
            if (!w->killed && (largest == nullptr || w->resident > largest->resident)) {
                largest = w.get();
            }
        }
        if (largest == nullptr) {
            return;
        }
        if (total <= plan_.ceiling) {
            if (total > pressure_level_ && largest->running >= 0) {
                sigval value{};
                value.sival_int = memory_pressure_value;
                sigqueue(largest->pid, memory_stop_signal, value);
                pressure_level_ = total + plan_.ceiling / 16;
            }
            return;
        }
        // Far past the ceiling, or a worker that holds memory between checks: no waiting.
        if (total > plan_.ceiling + plan_.ceiling / 2 || largest->running < 0) {
            if (largest->running >= 0) {
                largest->stop_reason = setup_.memory_message;
            }
            kill_worker(*largest);
        } else if (largest->asked_to_stop_at < 0) {
            send_stop(*largest, memory_stop_signal, setup_.memory_message);
        }
    }

    void deliver() {
        while (delivered_ < static_cast<int>(outcomes_.size()) &&
               outcomes_[static_cast<std::size_t>(delivered_)]) {
            const std::size_t t = static_cast<std::size_t>(delivered_);
            plan_.on_outcome(delivered_, winners_[t], *outcomes_[t]);
            ++delivered_;
        }
    }

    void end_all() {
        for (const auto& w : workers_) {
            if (w->commands >= 0) {
                close(w->commands);
            }
            // Losers of a race may still be working on a check nobody waits for.
            kill(w->pid, SIGKILL);
        }
        for (const auto& w : workers_) {
            int status = 0;
            while (waitpid(w->pid, &status, 0) < 0 && errno == EINTR) {
            }
            close(w->records);
        }
        workers_.clear();
    }

    const worker_setup& setup_;
    supervision& plan_;
    const bool racing_;
    std::vector<std::unique_ptr<worker_process>> workers_;
    std::vector<std::optional<check_outcome>> outcomes_;
    std::vector<int> winners_;                  // the lane that gave each outcome
    std::vector<std::array<bool, 2>> failures_; // in a race: the lanes that stopped on a task
    std::vector<waiting_answer> waiting_;       // in a race, per task
    std::vector<worker_record> figures_;
    int delivered_ = 0;
    std::string error_;
    bool finished_ = false;
    // Past this total, the largest worker is told that memory is getting short.
    std::uint64_t pressure_level_ = plan_.ceiling / 4 * 3;
};

namespace {
// A worker that ends early must not end the caller through a closed pipe.
struct sigaction ignore_broken_pipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGPIPE, &ignore, &previous);
    return previous;
}
} // namespace

std::vector<check_method> auto_lanes() {
    return {check_method::explore_then_kind, check_method::ic3};
}

bool lane_runs(check_method method, check_kind check) {
    return method == check_method::explore || method == check_method::explore_then_kind ||
           (check != check_kind::exh_exists_true && check != check_kind::exh_exists_false);
}

std::string supervise(const worker_setup& setup, supervision& plan) {
    const struct sigaction previous = ignore_broken_pipes();
    std::string error = supervisor(setup, plan).run();
    sigaction(SIGPIPE, &previous, nullptr);
    return error;
}

stepped_supervision::stepped_supervision(const worker_setup& setup, supervision& plan)
    : previous_broken_pipe_(std::make_unique<struct sigaction>(ignore_broken_pipes())),
      supervisor_(std::make_unique<supervisor>(setup, plan)) {}

stepped_supervision::~stepped_supervision() {
    supervisor_.reset();
    sigaction(SIGPIPE, previous_broken_pipe_.get(), nullptr);
}

bool stepped_supervision::step(int wait_milliseconds) {
    return supervisor_->step(wait_milliseconds);
}

const std::string& stepped_supervision::error() const {
    return supervisor_->failure();
}

void keep_answer(const worker_setup& setup, const supervision& plan, int task, int lane,
                 check_outcome& outcome) {
    const batch_task& t = setup.tasks[static_cast<std::size_t>(task)];
    if (!setup.private_folder.empty()) {
        std::error_code ignored;
        std::filesystem::rename(written_file(setup, task, lane, "rst"), t.report, ignored);
        if (!t.vcd.empty() && outcome.trace_steps >= 0) {
            std::filesystem::rename(written_file(setup, task, lane, "vcd"), t.vcd, ignored);
        }
        if (!t.witness.empty() && outcome.trace_steps >= 0) {
            std::filesystem::rename(written_file(setup, task, lane, "wit"), t.witness, ignored);
        }
    }
    if (plan.lanes.size() > 1) {
        // The proof engine names its method; an exploration does not.
        if (!outcome.stopped.empty()) {
            outcome.method = "auto";
        } else if (outcome.method.empty()) {
            outcome.method = method_name(check_method::explore);
            std::ofstream(t.report, std::ios::app) << "METHOD: explore (--method auto)\n";
        }
    }
}
