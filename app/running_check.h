// A check that runs in worker processes while the window goes on: what was asked, the
// supervision of its workers, and what they told so far. Ending it early (Stop) ends its
// workers at once and leaves the report of an earlier check in place.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "supervise/check_outcome.h"
#include "supervise/private_folder.h"
#include "supervise/supervisor.h"
#include "supervise/worker.h"

class b_automaton;

struct check_request {
    check_kind check = check_kind::always_true;
    int output_index = 0;
    check_method method = check_method::explore;
    int depth = 50; // bmc: the most steps of a trace
};

struct check_limits {
    std::uint64_t ceiling = 0; // bytes for the window and its workers, 0 for none
    std::string memory_message;
};

class running_check {
public:
    // Starts the check on the loaded model. The automaton and the names must outlive the
    // check; show is called with every message the check shows the user, as it shows it.
    running_check(b_automaton& automaton, const std::list<std::string>& output_names,
                  const std::string& model_path, const std::string& rst_name,
                  const check_request& request, const check_limits& limits,
                  std::function<void(const std::string&)> show);
    ~running_check();
    running_check(const running_check&) = delete;
    running_check& operator=(const running_check&) = delete;

    // Waits at most that long for the workers and does what is due; true once the check
    // ended: outcome() is then its outcome, or error() tells why it could not run.
    bool step(int wait_milliseconds);
    const check_outcome& outcome() const { return *outcome_; }
    const std::string& error() const { return error_; }
    // The waveform of the answer's trace (Value Change Dump), empty when it has none.
    const std::string& trace_vcd() const { return trace_vcd_; }

    const check_request& request() const { return request_; }
    // The last message shown while the check ran; empty when none was.
    const std::string& last_message_shown() const { return last_message_shown_; }
    // How far the check has gone, for the line under the computing box.
    std::string progress_text() const;

private:
    void take_outcome(int lane, const check_outcome& outcome);

    check_request request_;
    worker_setup setup_;
    supervision plan_;
    std::optional<private_folder> folder_;
    std::string temporary_vcd_; // the waveform's file when there is no private folder
    std::unique_ptr<stepped_supervision> supervision_;
    std::optional<check_outcome> outcome_;
    std::string error_;
    std::string trace_vcd_;
    std::string last_message_shown_;
    double started_at_;
    long explored_ = -1; // states explored so far, -1 before the first report
    std::size_t queued_ = 0;
};
