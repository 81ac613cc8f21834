// The allocator's thresholds, set once for the whole process.
#include "base/heap_settings.h"

#include <malloc.h>

#include <mutex>

namespace {
constexpr int mib = 1 << 20;
// Freed memory at the top of the heap stays until this much of it is unused.
constexpr int trim_threshold = 64 * mib;
// Each growth of the heap asks for this much more than the request, in one system call.
constexpr int top_pad = 4 * mib;
// Blocks up to this size come from the heap, where a freed block is reused, instead of a
// mapping of their own, which the system zeroes again on every request (the largest value
// the allocator takes).
constexpr int mapping_threshold = 32 * mib;
} // namespace

void keep_freed_memory_in_process() {
    static std::once_flag done;
    std::call_once(done, [] {
        mallopt(M_TRIM_THRESHOLD, trim_threshold);
        mallopt(M_TOP_PAD, top_pad);
        mallopt(M_MMAP_THRESHOLD, mapping_threshold);
    });
}
