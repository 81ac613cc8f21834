/*
 * Two atomics carry the signals: a message pointer, null while no stop is asked, and a flag for
 * memory pressure.
 */
#include "base/stop_request.h"

#include <atomic>

namespace {
std::atomic<const char*> pending_message{nullptr};
std::atomic<bool> memory_pressure{false};
static_assert(std::atomic<const char*>::is_always_lock_free, "usable from a signal handler");
} // namespace

void request_stop(const char* message) noexcept {
    const char* none = nullptr;
    pending_message.compare_exchange_strong(none, message);
}

void clear_stop_request() noexcept {
    pending_message.store(nullptr);
}

bool stop_requested() noexcept {
    return pending_message.load(std::memory_order_relaxed) != nullptr;
}

void stop_if_requested() {
    // The request stays set after the throw, so later polls throw too until clear_stop_request.
    if (const char* message = pending_message.load()) {
        throw check_stopped(message);
    }
}

void signal_memory_pressure() noexcept {
    memory_pressure.store(true);
}

bool take_memory_pressure() noexcept {
    // The load spares frequent polls a write; the exchange lets just one of several callers take
    // the signal.
    return memory_pressure.load(std::memory_order_relaxed) && memory_pressure.exchange(false);
}
