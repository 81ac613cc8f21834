// Memory of the engine's large tables, with the advice to back it by huge pages.
#include "bdd/table_memory.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace {
constexpr std::size_t huge_page = std::size_t{2} << 20;
constexpr std::size_t line = 64;
// From this size on, a table has a mapping of its own: the tables double from a few
// kilobytes, and each smaller array they leave in the heap would stay resident there, since
// the allocator is told to keep what it is given back.
constexpr std::size_t own_mapping = std::size_t{64} << 10;

std::size_t alignment_for(std::size_t bytes) {
    return bytes >= huge_page ? huge_page : line;
}

void* map_zeroed(std::size_t bytes) {
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return mapped;
}
} // namespace

// A table past a few pages lives in a mapping of its own, 2 MiB aligned from 2 MiB on: freed,
// it goes back to the system at once, where memory freed to the allocator would stay
// resident beside its successor (the allocator is told to keep what it is given back).
void* allocate_table_memory(std::size_t bytes) {
    if (bytes < own_mapping) {
        return ::operator new (bytes, std::align_val_t{line});
    }
    if (alignment_for(bytes) != huge_page) {
        return map_zeroed(bytes);
    }
    std::size_t padded = bytes + huge_page;
    void* mapped = map_zeroed(padded);
    auto start = reinterpret_cast<std::uintptr_t>(mapped);
    std::uintptr_t aligned = (start + huge_page - 1) & ~(huge_page - 1);
    if (aligned != start) {
        munmap(mapped, aligned - start);
    }
    std::uintptr_t end = aligned + bytes;
    if (start + padded != end) {
        munmap(reinterpret_cast<void*>(end), start + padded - end);
    }
    // Only advice: without huge pages the table works the same, just slower.
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void release_table_memory(void* memory, std::size_t bytes) noexcept {
    if (bytes < own_mapping) {
        ::operator delete (memory, std::align_val_t{line});
        return;
    }
    munmap(memory, bytes);
}

void* reserve_table_memory(std::size_t& bytes) {
    constexpr std::size_t smallest = std::size_t{1} << 20;
    for (; bytes >= smallest; bytes /= 2) {
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory != MAP_FAILED) {
            return memory;
        }
    }
    throw std::bad_alloc();
}

void release_reserved_memory(void* memory, std::size_t bytes) noexcept {
    munmap(memory, bytes);
}

std::size_t reservable_bytes(std::size_t wanted) {
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page_size > 0) {
        wanted =
            std::min(wanted, static_cast<std::size_t>(pages) * static_cast<std::size_t>(page_size));
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        wanted = std::min(wanted, static_cast<std::size_t>(limit.rlim_cur / 4));
    }
    return wanted;
}
