/*
 * Runs checks in a child process on request. run_worker installs the signal handlers, then reads
 * ranges of tasks from one descriptor; for each task worker::run calls the matching check and
 * sends its records, one line each, on the other descriptor. A fatal error inside a check becomes
 * an exception that run catches and reports in the finished record. The signal handler and the
 * running task share only running_task, the message texts and the stop request. After a stopped
 * check the process ends, so no later task runs on what that check left behind.
 */
#include "cli/worker.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <iostream>
#include <new>

#include "automaton/automaton.h"
#include "automaton/successor_memory.h"
#include "base/message.h"
#include "base/process.h"
#include "base/stop_request.h"
#include "check/checks.h"
#include "cli/trace_tail.h"
#include "cli/worker_record.h"

namespace {

using check_function = int (*)(std::string, b_automaton*, std::list<std::string>, int, check_run*);

check_function function_of(check_kind check) {
    switch (check) {
    case check_kind::always_true:
        return check_always_true_property;
    case check_kind::always_false:
        return check_always_false_property;
    case check_kind::exists_true:
        return check_exists_true_property;
    case check_kind::exists_false:
        return check_exists_false_property;
    case check_kind::exh_exists_true:
        return check_exh_exists_true_property;
    case check_kind::exh_exists_false:
        return check_exh_exists_false_property;
    case check_kind::backward_always_false:
        return check_backward_always_false_property;
    }
    return nullptr;
}

// Read by the signal handler: the task running now (-1 between tasks) and the texts.
std::atomic<int> running_task{-1};
// Plain pointers, because a signal handler must not build strings; run_worker sets them before it
// installs the handlers.
const char* memory_text = "";
const char* time_text = "";

// The value sent with the signal is either the memory pressure mark or the number of the task to
// stop. A stop for task 4 that arrives when task 5 is already running matches nothing and is
// dropped.
void on_stop_signal(int signal, siginfo_t* info, void*) {
    // Only signals sent with sigqueue carry a value, so one from a plain kill is ignored.
    if (info->si_code != SI_QUEUE) {
        return;
    }
    if (signal == memory_stop_signal && info->si_value.sival_int == memory_pressure_value) {
        signal_memory_pressure();
    } else if (info->si_value.sival_int == running_task.load()) {
        request_stop(signal == memory_stop_signal ? memory_text : time_text);
    }
}

void install_stop_handlers() {
    struct sigaction action {};
    action.sa_sigaction = on_stop_signal;
    // SA_SIGINFO hands the handler the value sent with the signal; SA_RESTART lets an interrupted
    // read or write on the pipes carry on.
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(memory_stop_signal, &action, nullptr);
    sigaction(time_stop_signal, &action, nullptr);
}

// The steady clock does not follow changes of the system time, so differences between two calls
// are true durations.
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// write may take only part of the text, so the loop goes on from done until the record is
// complete.
void write_all(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            _exit(1); // the batch command is gone
        }
        done += static_cast<std::size_t>(written);
    }
}

// Reads byte by byte so that nothing after the newline is taken from the descriptor. The newline
// is not kept; at end of input or on an error the result is false and a partial line is not to be
// used.
bool read_line(int descriptor, std::string& line) {
    line.clear();
    char c = 0;
    while (true) {
        const ssize_t got = read(descriptor, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        if (c == '\n') {
            return true;
        }
        line += c;
    }
}

// Holds a reference to the setup, which must outlive it. While it exists, the checks' messages and
// their requests to end the program come here.
class worker {
public:
    worker(const worker_setup& setup, int records)
        : setup_(setup), records_(records), traces_(setup.verbose) {
        previous_message_ = set_message_function([this](const std::string& text) {
            last_message_ = text;
            if (setup_.verbose) {
                std::ostream(traces_.original()) << text << std::endl;
            }
        });
        // The checks end the program on their fatal errors: here that ends the check only.
        previous_hook_ = set_process_end_hook([this](int status) {
            // The last message explains the end best; without one the last line of the silenced
            // traces serves, and then the bare status.
            std::string why = !last_message_.empty() ? last_message_ : traces_.last_line();
            if (why.empty()) {
                why = "the check ended with status " + std::to_string(status);
            }
            throw check_stopped(why);
        });
    }

    // Runs one task; false when it stopped.
    bool run(int task) {
        const batch_task& t = setup_.tasks[static_cast<std::size_t>(task)];
        last_message_.clear();
        // Cleared before running_task is set: in the other order, a stop for this task that
        // arrived in between would be lost.
        clear_stop_request();
        running_task = task;
        // Sent once running_task holds the task, so a stop sent in reply to this record finds its
        // match.
        send_started(task);

        check_run run;
        run.case_limit = setup_.case_limit;
        double next_progress = steady_seconds() + progress_interval;
        run.progress = [&](long explored, std::size_t queued) {
            const double now = steady_seconds();
            // Limits progress records to one per interval, however often the check calls back. The
            // next time counts from now, so a long silence is not followed by a burst.
            if (now >= next_progress) {
                next_progress = now + progress_interval;
                send_progress(task, explored, queued, run);
            }
        };
        worker_record record;
        record.type = worker_record::kind::finished;
        record.task = task;
        check_outcome& outcome = record.outcome;
        const double start = steady_seconds();
        try {
            outcome.verified = function_of(t.check)(t.written_report, setup_.automaton,
                                                    setup_.output_names, t.output_index, &run) != 0;
        } catch (const check_stopped& stop) {
            outcome.stopped = stop.what();
        } catch (const std::bad_alloc&) {
            outcome.stopped = "the check ran out of memory";
        }
        // From here a late stop signal no longer matches, and cannot leave a request behind for a
        // task that has ended.
        running_task = -1;
        outcome.seconds = steady_seconds() - start;
        // Copied for stopped checks as well, which then report the counts they had reached.
        outcome.findings = run.findings;
        outcome.states = run.states;
        write_all(records_, encode_record(record));
        return outcome.stopped.empty();
    }

private:
    static constexpr double progress_interval = 0.1;

    void send_started(int task) {
        worker_record record;
        record.task = task;
        write_all(records_, encode_record(record));
    }

    void send_progress(int task, long explored, std::size_t queued, const check_run& run) {
        worker_record record;
        record.type = worker_record::kind::progress;
        record.task = task;
        record.explored = explored;
        record.queued = queued;
        record.outcome.findings = run.findings;
        record.outcome.states = run.states;
        write_all(records_, encode_record(record));
    }

    const worker_setup& setup_;
    int records_;
    cerr_silencer traces_;
    std::string last_message_;
    message_function previous_message_;
    process_end_hook previous_hook_;
};

} // namespace

// Never returns: every path ends in _exit, which skips exit handlers and static destructors and
// flushes no stream, hence the explicit flushes.
void run_worker(const worker_setup& setup, int commands, int records) {
    // The kernel kills this process when its parent dies, so no check runs on without a reader.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    memory_text = setup.memory_message.c_str();
    time_text = setup.time_message.c_str();
    install_stop_handlers();
    setup.automaton->kept_successors().set_byte_bound(setup.kept_case_bytes);
    {
        worker work(setup, records);
        std::string command;
        while (read_line(commands, command)) {
            int first = 0;
            int last = 0;
            // A command is a half-open range: "3 6" runs tasks 3, 4 and 5. A line without two
            // numbers ends the worker like the end of input.
            if (std::sscanf(command.c_str(), "%d %d", &first, &last) != 2) {
                break;
            }
            for (int task = first; task < last; ++task) {
                if (!work.run(task)) {
                    std::cerr.flush();
                    _exit(0);
                }
            }
        }
        std::cerr.flush();
    }
    _exit(0);
}
