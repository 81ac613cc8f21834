// The processor time this process has used, in seconds: the measure of the proof engine's
// turns, which a loaded machine does not shorten.
#pragma once

#include <ctime>

inline double processor_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
