// Memory of the engine's large tables, with the advice to back it by huge pages.
#include "bdd/table_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {
constexpr std::size_t huge_page = std::size_t{2} << 20;
constexpr std::size_t line = 64;

std::size_t alignment_for(std::size_t bytes) {
    return bytes >= huge_page ? huge_page : line;
}
} // namespace

// A large table lives in a mapping of its own, 2 MiB aligned: freed, it goes back to the
// system at once, where memory freed to the allocator would stay resident beside its
// successor (the allocator is told to keep what it is given back).
void* allocate_table_memory(std::size_t bytes) {
    if (alignment_for(bytes) != huge_page) {
        return ::operator new (bytes, std::align_val_t{line});
    }
    std::size_t padded = bytes + huge_page;
    void* mapped =
        mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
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
    if (alignment_for(bytes) != huge_page) {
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
