/*
 * Compares the resident size of this process with two levels at each interval, on a thread that
 * exists only for a nonzero ceiling. start_computation sets both levels and end_computation puts
 * them back to UINT64_MAX, which no size exceeds, so between computations the thread wakes but
 * asks for nothing.
 */
#include "base/memory_watch.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/memory_ceiling.h"
#include "base/stop_request.h"

std::uint64_t own_resident_bytes() {
    return resident_bytes(getpid());
}

memory_watch::memory_watch(std::uint64_t ceiling, std::string message)
    : ceiling_(ceiling), message_(std::move(message)), threshold_(UINT64_MAX),
      pressure_level_(UINT64_MAX) {
    if (ceiling_ > 0) {
        thread_ = std::thread([this] { watch(); });
    }
}

memory_watch::~memory_watch() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ending_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
}

void memory_watch::start_computation() {
    const std::uint64_t margin = std::min<std::uint64_t>(std::uint64_t{64} << 20, ceiling_ / 8);
    // With a ceiling of 1 GiB and 2 GiB still held, the margin is 64 MiB and the stop comes past
    // 2112 MiB.
    const std::uint64_t threshold = std::max(ceiling_, own_resident_bytes() + margin);
    clear_stop_request();
    pressure_level_ = threshold / 4 * 3;
    threshold_ = threshold;
}

void memory_watch::end_computation() {
    threshold_ = UINT64_MAX;
    pressure_level_ = UINT64_MAX;
    // The watch may have looked once more before it saw the new threshold.
    std::lock_guard<std::mutex> lock(mutex_);
    clear_stop_request();
}

void memory_watch::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(interval_milliseconds),
                           [this] { return ending_; })) {
        const std::uint64_t resident = own_resident_bytes();
        if (resident > threshold_.load()) {
            request_stop(message_.c_str());
        } else if (resident > pressure_level_) {
            signal_memory_pressure();
            // Raised by a sixteenth of the ceiling, so that the signal repeats only after further
            // growth and not at each interval.
            pressure_level_ = resident + ceiling_ / 16;
        }
    }
}
