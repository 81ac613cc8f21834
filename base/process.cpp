#include "base/process.h"

#include <cstdlib>
#include <iostream>
#include <utility>

namespace {
process_end_hook& current_hook() {
    static process_end_hook hook;
    return hook;
}
} // namespace

void end_process(int status) {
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
