// The single place where the process ends with a status, so that tests, the batch
// command and fuzzers can observe every fatal exit.
#pragma once

#include <functional>
#include <iosfwd>

// Flushes the standard streams and ends the process with the status. When a hook is
// installed it is called first; a hook that wants to survive the end (a fuzzer) does
// not return (it throws or jumps).
[[noreturn]] void end_process(int status);

using process_end_hook = std::function<void(int status)>;

// Installs a hook called by end_process; returns the previous one.
process_end_hook set_process_end_hook(process_end_hook hook);

// Streams that end_process flushes before the process ends: a file written through a
// large buffer (a check's report) still holds every completed line after any fatal exit.
void flush_at_process_end(std::ostream& stream);
void forget_at_process_end(std::ostream& stream);
