/*
 * Ends the process in a fixed order: registered streams, standard streams, hook, exit.
 */
#include "base/process.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

namespace {
process_end_hook& current_hook() {
    static process_end_hook hook;
    return hook;
}
std::vector<std::ostream*>& streams_to_flush() {
    static std::vector<std::ostream*> streams;
    return streams;
}
} // namespace

void end_process(int status) {
    // Flushing comes before the hook, which may throw and so never reach std::exit.
    for (std::ostream* stream : streams_to_flush())
        stream->flush();
    std::cout.flush();
    std::cerr.flush();
    if (current_hook()) {
        current_hook()(status);
    }
    std::exit(status);
}

process_end_hook set_process_end_hook(process_end_hook hook) {
    return std::exchange(current_hook(), std::move(hook));
}

void flush_at_process_end(std::ostream& stream) {
    streams_to_flush().push_back(&stream);
}

void forget_at_process_end(std::ostream& stream) {
    auto& streams = streams_to_flush();
    // The list holds bare pointers, so a stream must be forgotten before it is destroyed; repeated
    // registrations of it all go at once.
    streams.erase(std::remove(streams.begin(), streams.end(), &stream), streams.end());
}
