// Watches the resident memory of this process from a thread of its own: past three
// quarters of the ceiling it signals memory pressure, past the ceiling it asks the running
// computation to stop (base/stop_request.h).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class memory_watch {
public:
    // A ceiling of 0 watches nothing.
    memory_watch(std::uint64_t ceiling, std::string message);
    ~memory_watch();
    memory_watch(const memory_watch&) = delete;
    memory_watch& operator=(const memory_watch&) = delete;

    // A computation starts: from now on the ceiling is watched. Memory the process already
    // holds, kept for reuse after an earlier computation stopped, does not count against
    // it: only growth past both the ceiling and that level (with a small margin) stops it.
    void start_computation();
    // The computation ended: nothing is watched until the next one, and a stop it was
    // asked too late to see is forgotten.
    void end_computation();

    std::uint64_t ceiling() const { return ceiling_; }

    // How often the resident size is read.
    static constexpr int interval_milliseconds = 20;

private:
    void watch();

    const std::uint64_t ceiling_;
    const std::string message_;
    std::atomic<std::uint64_t> threshold_;
    std::atomic<std::uint64_t> pressure_level_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ending_ = false;
    std::thread thread_;
};

// The resident size of this process in bytes.
std::uint64_t own_resident_bytes();
