/*
 * Runs checks in a forked child: ranges of tasks come in on one descriptor, and each task sends
 * back a started record, then perhaps progress or message records, then a finished one. Stops
 * arrive as signals whose handlers only compare the task number and set a stop request; the check
 * itself leaves by an exception, which worker::run() turns into the reason in its outcome.
 * Exploration and proof share that path, and an exploration that stalls can hand its task to
 * k-induction. The process ends after a stop other than a dropped check, because the automaton and
 * session may then be left half changed.
 */
#include "supervise/worker.h"

#include <sys/prctl.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>

#include "automaton/automaton.h"
#include "automaton/successor_memory.h"
#include "base/message.h"
#include "base/process.h"
#include "base/stop_request.h"
#include "check/checks.h"
#include "proof/circuit.h"
#include "proof/internal_error.h"
#include "proof/proof_check.h"
#include "proof/report.h"
#include "proof/session.h"
#include "proof/vcd.h"
#include "supervise/check_kind.h"
#include "supervise/trace_tail.h"
#include "supervise/worker_record.h"

namespace {

using check_function = int (*)(std::string, b_automaton*, std::list<std::string>, int, check_run*);

// explore() calls the result without testing it, so each kind of check that can be explored needs
// its case here.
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
// The states explored by the running exploration, as last reported, and at the last tick
// of the watch of its progress.
std::atomic<long> explored_so_far{-1};
// Shared by the tick handler and the constructor of progress_watch, which resets it before the
// timer starts.
long explored_at_last_tick = -1;
const char* const gave_way_text = "exploration makes no progress: k-induction takes over";
constexpr int progress_tick_seconds = 1;

// Each second of processor time: an exploration that explored no new state since the last
// tick gives way.
void on_progress_tick(int) {
    // Counts of 500 at one tick and 500 at the next give way; 500 and 501 go on. Both values start
    // at -1, so an exploration that has reported nothing by its first tick gives way as well.
    const long now = explored_so_far.load();
    if (now == explored_at_last_tick) {
        request_stop(gave_way_text);
    }
    explored_at_last_tick = now;
}

// While alive, watches the progress of an exploration that gives way when it stalls.
class progress_watch {
public:
    // The counts are reset before the timer is armed, so that the first tick does not compare with
    // an earlier exploration.
    progress_watch() {
        explored_so_far = -1;
        explored_at_last_tick = -1;
        struct sigaction action {};
        action.sa_handler = on_progress_tick;
        // SA_RESTART lets a read or write that the tick interrupts resume instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGPROF, &action, nullptr);
        // ITIMER_PROF counts the processor time of the process, so a worker that waits for a
        // processor does not look stalled. The first pair is the period, the second the delay
        // before the first tick.
        itimerval every{{progress_tick_seconds, 0}, {progress_tick_seconds, 0}};
        setitimer(ITIMER_PROF, &every, nullptr);
    }
    ~progress_watch() {
        // A zero delay disarms the timer; the handler stays installed. This also runs when an
        // exception leaves the exploration, before its catch block, so the ticks end before
        // k-induction starts.
        itimerval never{};
        setitimer(ITIMER_PROF, &never, nullptr);
    }
    progress_watch(const progress_watch&) = delete;
    progress_watch& operator=(const progress_watch&) = delete;
};
// These point into the strings of the worker_setup, set by run_worker() before the handlers that
// read them are installed; the setup must therefore stay unchanged while the worker runs.
const char* memory_text = "";
const char* time_text = "";

void on_stop_signal(int signal, siginfo_t* info, void*) {
    // Only a signal sent with sigqueue carries a task number; one sent by kill has no value to
    // compare and is ignored.
    if (info->si_code != SI_QUEUE) {
        return;
    }
    const int value = info->si_value.sival_int;
    // Memory pressure concerns the whole process, so it is tested before the task number and also
    // counts between tasks.
    if (signal == memory_stop_signal && value == memory_pressure_value) {
        signal_memory_pressure();
    } else if (value == running_task.load()) {
        request_stop(signal == memory_stop_signal ? memory_text
                     : signal == time_stop_signal ? time_text
                                                  : abandoned_text);
    }
}

void install_stop_handlers() {
    struct sigaction action {};
    action.sa_sigaction = on_stop_signal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {memory_stop_signal, time_stop_signal, abandon_signal()}) {
        sigaction(signal, &action, nullptr);
    }
}

double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A pipe may take only part of the text, so the loop goes on from the first byte not yet written.
// A record cut short would leave the caller with a line it cannot decode.
void write_all(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            _exit(1); // the caller is gone
        }
        done += static_cast<std::size_t>(written);
    }
}

// Reads one byte at a time, so that nothing after the line end is taken from the pipe and lost to
// the next call. At the end of the input it returns false even when part of a line was read.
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

class worker {
public:
    worker(const worker_setup& setup, check_method method, int lane, int records)
        : setup_(setup), method_(method), lane_(lane), records_(records), traces_(setup.verbose) {
        // Both hooks capture this object, so checks must run only while the worker is alive. The
        // last message is kept in every mode, because it is the first choice for the reason of a
        // stop.
        set_message_function([this](const std::string& text) {
            last_message_ = text;
            if (setup_.relay_messages) {
                worker_record record;
                record.type = worker_record::kind::message;
                record.task = running_task.load();
                record.text = text;
                write_all(records_, encode_record(record));
            } else if (setup_.verbose) {
                // Written to the buffer that std::cerr had before, so that messages do not mix
                // with the kept tail of traces.
                std::ostream(traces_.original()) << text << std::endl;
            }
        });
        // The checks end the program on their fatal errors: here that ends the check only.
        set_process_end_hook([this](int status) {
            end_status_ = status;
            // The reason is the last message shown, else the last trace line that is not blank,
            // else the status number, so it is not empty and run() can tell a stop from a finished
            // check.
            std::string why = !last_message_.empty() ? last_message_ : traces_.last_line();
            if (why.empty()) {
                why = "the check ended with status " + std::to_string(status);
            }
            // Throwing instead of ending the process unwinds to run(), which can still send the
            // finished record.
            throw check_stopped(why);
        });
    }

    // Runs one task; false when it stopped and the worker must end.
    bool run(int task) {
        last_message_.clear();
        end_status_ = -1;
        // The old request is cleared before the task number is published: from then on a stop for
        // this task is accepted, and clearing later could lose it.
        clear_stop_request();
        running_task = task;
        worker_record started;
        started.task = task;
        write_all(records_, encode_record(started));

        worker_record record;
        record.type = worker_record::kind::finished;
        record.task = task;
        check_outcome& outcome = record.outcome;
        check_run run;
        const double start = steady_seconds();
        bool gave_way = false;
        // Each exception caught below becomes a text in outcome.stopped, so the caller still gets
        // a finished record for the task.
        try {
            if (method_ == check_method::explore) {
                explore(task, run, outcome);
            } else if (method_ == check_method::explore_then_kind) {
                gave_way = !explore_while_progressing(task, run, outcome);
            } else {
                prove(task, outcome, method_);
            }
        } catch (const check_stopped& stop) {
            outcome.stopped = stop.what();
        } catch (const proof_internal_error& error) {
            outcome.stopped = error.what();
            outcome.internal_error = true;
        } catch (const std::bad_alloc&) {
            outcome.stopped = "the check ran out of memory";
        }
        // Real task numbers do not match -1, so a stop that arrives while the outcome is prepared
        // and sent has no effect.
        running_task = -1;
        outcome.end_status = end_status_;
        outcome.seconds = steady_seconds() - start;
        // prove() sets the method before it does anything else that can throw, so an empty one
        // means the figures come from the exploration. Otherwise those of the proof stand.
        if (outcome.method.empty()) {
            // The figures reached so far stay with an exploration that stopped.
            outcome.findings = run.findings;
            outcome.states = run.states;
        }
        write_all(records_, encode_record(record));
        // A dropped check leaves the automaton and the proof session as usable as a
        // finished one; any other stop ends the worker, and so does an exploration that
        // gave way.
        return (outcome.stopped.empty() && !gave_way) || outcome.stopped == abandoned_text;
    }

private:
    static constexpr double progress_interval = 0.1;

    void explore(int task, check_run& run, check_outcome& outcome) {
        const batch_task& t = setup_.tasks[static_cast<std::size_t>(task)];
        run.case_limit = setup_.case_limit;
        // Limits the records to about ten a second: with a call every 0.03 seconds, the first goes
        // out at 0.12, which moves the next time to 0.22, and the second at 0.24.
        double next_progress = steady_seconds() + progress_interval;
        run.progress = [&](long explored, std::size_t queued) {
            // Stored on each call, even when no record is due, because progress_watch compares it
            // at its own pace.
            explored_so_far = explored;
            const double now = steady_seconds();
            if (now >= next_progress) {
                next_progress = now + progress_interval;
                worker_record record;
                record.type = worker_record::kind::progress;
                record.task = task;
                record.explored = explored;
                record.queued = queued;
                record.outcome.findings = run.findings;
                record.outcome.states = run.states;
                write_all(records_, encode_record(record));
            }
        };
        outcome.verified =
            function_of(t.check)(written_file(setup_, task, lane_, "rst"), setup_.automaton,
                                 setup_.output_names, t.output_index, &run) != 0;
    }

    // Explores while the exploration makes progress; then, unless the check is an
    // exhaustive one, k-induction answers. False when exploration gave way.
    bool explore_while_progressing(int task, check_run& run, check_outcome& outcome) {
        const check_kind check = setup_.tasks[static_cast<std::size_t>(task)].check;
        // The proof engine cannot take over these checks, so they run without the watch and may go
        // a long time without a new state.
        if (check == check_kind::exh_exists_true || check == check_kind::exh_exists_false) {
            explore(task, run, outcome);
            return true;
        }
        // The watch lives only in this block. Other exceptions, such as running out of memory, are
        // not caught here and go to run() without a second attempt.
        try {
            progress_watch watch;
            explore(task, run, outcome);
            return true;
        } catch (const check_stopped& stop) {
            // A stop asked from outside stands; a stall or a condition that ends the
            // exploration (too many cases) hands the check over.
            if (stop_requested() && std::string(stop.what()) != gave_way_text) {
                throw;
            }
        }
        // What the exploration left behind must not reach the proof: the request of the stall is
        // still set, an end status would go out in the finished record, and the last message could
        // be given as the reason of a later stop.
        clear_stop_request();
        end_status_ = -1;
        last_message_.clear();
        run = check_run();
        prove(task, outcome, check_method::kind);
        // The outcome holds the answer of k-induction, yet false makes run() end the worker, since
        // the exploration was broken off midway.
        return false;
    }

    void prove(int task, check_outcome& outcome, check_method chosen) {
        const batch_task& t = setup_.tasks[static_cast<std::size_t>(task)];
        // Marks that no states were counted, as 0 would read as an exploration that found none.
        outcome.states = -1;
        outcome.method = method_name(chosen);
        // Built at the first proof and kept for later tasks of this worker, so a worker that only
        // explores does not pay for it.
        if (!session_) {
            session_ = std::make_unique<proof_session>(*setup_.automaton, setup_.depth);
        }
        // The result is dereferenced at once, so each check handed to the proof engine must have a
        // name that proof_check_named() knows.
        const proof_check& check = *proof_check_named(check_name(t.check));
        const proof_method method = chosen == check_method::ic3    ? proof_method::ic3
                                    : chosen == check_method::kind ? proof_method::kind
                                                                   : proof_method::bmc;
        const proof_answer& answer = session_->answer(t.output_index, check.value, method);
        {
            // The stream closes at the end of this block, so the report is written out before a
            // failure with the waveform or witness can throw.
            std::ofstream report(written_file(setup_, task, lane_, "rst"), std::ios::binary);
            write_proof_report(report, session_->circuit(), check, answer);
        }
        const check_verdict verdict = verdict_of(check, answer);
        outcome.verified = verdict == check_verdict::verified;
        if (verdict == check_verdict::bounded) {
            outcome.bounded = answer.bound;
        }
        // A frame count has a meaning for IC3 only; with other methods, or without a value, the
        // field keeps its default.
        if (answer.method == proof_method::ic3 && answer.verdict != reach_verdict::no_value) {
            outcome.frames = answer.frames;
        }
        if (answer.verdict == reach_verdict::unreachable && answer.method == proof_method::ic3) {
            outcome.invariant_clauses = static_cast<int>(answer.invariant.size());
        }
        outcome.no_value = answer.verdict == reach_verdict::no_value;
        if (shows_trace(check, answer)) {
            outcome.findings = 1;
            // The steps spent in reset are not counted: a witness of 12 steps with 2 of reset
            // gives 10.
            outcome.trace_steps =
                static_cast<int>(answer.witness.steps.size()) - answer.witness.reset_steps;
            // Position k in the list of registers is also position k in the values of each step.
            // Registers without a fixed start take theirs from the first step, so the witness must
            // have at least one.
            const std::vector<circuit_register>& registers = session_->circuit().registers();
            for (std::size_t k = 0; k < registers.size(); ++k) {
                if (registers[k].starts_free) {
                    outcome.free_start.emplace_back(registers[k].name,
                                                    answer.witness.steps.front().registers[k]);
                }
            }
            if (!t.vcd.empty()) {
                const std::string path = written_file(setup_, task, lane_, "vcd");
                std::ofstream waveform(path, std::ios::binary);
                write_vcd(waveform, session_->circuit(), answer.witness, setup_.scope);
                // Flushing first brings out errors still hidden in the buffer. The message names
                // the path the user knows, not the file in the private folder.
                if (!waveform.flush()) {
                    throw check_stopped("cannot write the waveform '" + t.vcd + "'");
                }
            }
            // A witness shows how a bad state is reached, so it is written only for an
            // always-false check whose target was reached.
            if (!t.witness.empty() && t.check == check_kind::always_false &&
                answer.verdict == reach_verdict::reachable) {
                write_witness(task, answer);
            }
        }
    }

    void write_witness(int task, const proof_answer& answer) {
        const sequential_circuit& circuit = session_->circuit();
        const batch_task& t = setup_.tasks[static_cast<std::size_t>(task)];
        // The circuit's own columns are used only when both lists are empty; a setup that names
        // just latches or just inputs is taken as it is.
        const witness_columns& columns =
            setup_.columns.latches.empty() && setup_.columns.inputs.empty()
                ? circuit_columns(circuit)
                : setup_.columns;
        std::ofstream out(written_file(setup_, task, lane_, "wit"), std::ios::binary);
        // The properties are indexed by output, so the list must reach every output for which a
        // witness is asked.
        const model_property& property =
            setup_.properties.at(static_cast<std::size_t>(t.output_index));
        write_unsafe_witness(out, witness_number(property, t.output_index), circuit, answer.witness,
                             columns);
        if (!out.flush()) {
            throw check_stopped("cannot write the witness of '" + t.report + "'");
        }
    }

    // Held by reference: the setup must outlive the worker.
    const worker_setup& setup_;
    check_method method_;
    int lane_;
    int records_;
    cerr_silencer traces_;
    std::string last_message_;
    int end_status_ = -1; // the status of a process end the running check asked for
    std::unique_ptr<proof_session> session_;
};

} // namespace

std::string written_file(const worker_setup& setup, int task, int lane,
                         const std::string& extension) {
    if (setup.private_folder.empty()) {
        const batch_task& t = setup.tasks[static_cast<std::size_t>(task)];
        // Any extension other than "vcd" and "wit" gives the path of the report.
        return extension == "vcd" ? t.vcd : extension == "wit" ? t.witness : t.report;
    }
    // Task 12 in lane 1 with "rst" gives "12.1.rst". The lane in the name keeps two workers that
    // race on one task from writing over each other's file.
    return (std::filesystem::path(setup.private_folder) /
            (std::to_string(task) + "." + std::to_string(lane) + "." + extension))
        .string();
}

void run_worker(const worker_setup& setup, check_method method, int lane, int commands,
                int records) {
    // The kernel kills this process when its parent ends, so a caller that crashes leaves no
    // worker running.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The texts must be in place before the handlers are installed, because a signal may arrive
    // right after.
    memory_text = setup.memory_message.c_str();
    time_text = setup.time_message.c_str();
    install_stop_handlers();
    setup.automaton->kept_successors().set_byte_bound(setup.kept_case_bytes);
    {
        worker work(setup, method, lane, records);
        std::string command;
        while (read_line(commands, command)) {
            int first = 0;
            int last = 0;
            // "3 7" runs tasks 3, 4, 5 and 6, and "5 5" runs none. A line without two numbers ends
            // the worker as the end of the commands does.
            if (std::sscanf(command.c_str(), "%d %d", &first, &last) != 2) {
                break;
            }
            for (int task = first; task < last; ++task) {
                if (!work.run(task)) {
                    // _exit() runs no destructors and flushes no streams, so this is done by hand.
                    std::cerr.flush();
                    _exit(0);
                }
            }
        }
        std::cerr.flush();
    }
    // A plain exit() would run the exit handlers inherited from the caller and could write its
    // buffered output a second time.
    _exit(0);
}
