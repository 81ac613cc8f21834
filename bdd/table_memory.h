// Zeroed arrays for the engine's large tables. Those of 2 MiB or more are aligned on 2 MiB
// and offered huge pages: lookups land anywhere in them, and with small pages nearly every
// lookup would also miss the address translation cache.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

void* allocate_table_memory(std::size_t bytes);
void release_table_memory(void* memory, std::size_t bytes) noexcept;
// A range of addresses for a table that grows in place: nothing is resident until written.
// Asks for `bytes`, or for halves of it while the system refuses; returns the range and sets
// `bytes` to its size, or throws std::bad_alloc.
void* reserve_table_memory(std::size_t& bytes);
void release_reserved_memory(void* memory, std::size_t bytes) noexcept;
// The most that a reserved table should take of the address space: `wanted`, at most the
// machine's memory, and at most a quarter of the process's address-space limit when one is
// set (`ulimit -v`), so that the heap and the other tables keep room beside it.
std::size_t reservable_bytes(std::size_t wanted);

template <class T> class table_array {
    static_assert(std::is_trivially_copyable<T>::value, "entries are copied as bytes");

public:
    table_array() = default;
    explicit table_array(std::size_t size) { reset(size); }
    ~table_array() { release(); }
    table_array(const table_array&) = delete;
    table_array& operator=(const table_array&) = delete;

    // Every entry becomes zero bytes; the size changes to `size`.
    void reset(std::size_t size) {
        if (size != size_) {
            release();
            data_ = static_cast<T*>(allocate_table_memory(size * sizeof(T)));
            size_ = size;
        }
        std::memset(static_cast<void*>(data_), 0, size_ * sizeof(T));
    }
    void swap(table_array& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
    }

    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    std::size_t size() const { return size_; }
    std::size_t bytes() const { return size_ * sizeof(T); }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    void release() noexcept {
        if (data_ != nullptr) {
            release_table_memory(data_, size_ * sizeof(T));
            data_ = nullptr;
            size_ = 0;
        }
    }
    T* data_ = nullptr;
    std::size_t size_ = 0;
};
