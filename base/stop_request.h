// A request, made from outside a long computation, that it stop: a time limit or the
// memory ceiling. The checks' loops and the engine's node creation poll it and unwind with
// check_stopped, so that every handle is released on the way out. Also the milder signal
// that memory is getting short, for what is kept only to go faster.
#pragma once

#include <stdexcept>

class check_stopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Asks the running computation to stop, with the text the user will see. Safe from any
// thread and from a signal handler; the first request stands until cleared. The text must
// outlive the request.
void request_stop(const char* message) noexcept;
void clear_stop_request() noexcept;
bool stop_requested() noexcept;
// Throws check_stopped with the request's text when a stop was requested.
void stop_if_requested();

// Memory is getting short. Safe from any thread and from a signal handler.
void signal_memory_pressure() noexcept;
// True once after each signal.
bool take_memory_pressure() noexcept;
