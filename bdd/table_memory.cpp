// Memory of the engine's large tables, with the advice to back it by huge pages.
#include "bdd/table_memory.h"

#include <sys/mman.h>

#include <new>

namespace {
constexpr std::size_t huge_page = std::size_t{2} << 20;
constexpr std::size_t line = 64;

std::size_t alignment_for(std::size_t bytes) {
    return bytes >= huge_page ? huge_page : line;
}
} // namespace

void* allocate_table_memory(std::size_t bytes) {
    std::size_t alignment = alignment_for(bytes);
    void* memory = ::operator new (bytes, std::align_val_t{alignment});
    if (alignment == huge_page) {
        // Only advice: without huge pages the table works the same, just slower.
        madvise(memory, bytes, MADV_HUGEPAGE);
    }
    return memory;
}

void release_table_memory(void* memory, std::size_t bytes) noexcept {
    ::operator delete (memory, std::align_val_t{alignment_for(bytes)});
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
