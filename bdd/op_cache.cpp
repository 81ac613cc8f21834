// The computed table: direct-mapped slots keyed by the operation and its two operands.
#include "bdd/op_cache.h"

#include <algorithm>

namespace {
constexpr std::size_t smallest_size = std::size_t{1} << 12;
constexpr std::size_t largest_size = std::size_t{1} << 22;

// Node addresses are at least 8-aligned: bit 0 carries the link, bit 1 the operation.
std::uintptr_t tag(linked_node value) {
    return reinterpret_cast<std::uintptr_t>(value.node) | (value.link < 0 ? 1u : 0u);
}

linked_node untag(std::uintptr_t bits) {
    return {(bits & 1u) != 0 ? -1 : 1,
            reinterpret_cast<bdd_node*>(bits & ~static_cast<std::uintptr_t>(3))};
}
} // namespace

op_cache::op_cache(std::size_t slots) : entries_(std::max(slots, smallest_size)) {}

std::size_t op_cache::slot_of(std::uintptr_t x, std::uintptr_t y) const {
    std::uint64_t value = (x >> 2) * 0x9e3779b97f4a7c15ULL + (y >> 2) * 0xc2b2ae3d27d4eb4fULL +
                          (y & 3u) * 0x165667b19e3779f9ULL + (x & 3u);
    value ^= value >> 29;
    return static_cast<std::size_t>(value) & (entries_.size() - 1);
}

bool op_cache::lookup(cached_op op, linked_node x, linked_node y, linked_node& result) const {
    if (!enabled_) {
        return false;
    }
    std::uintptr_t key_x = tag(x) | static_cast<std::uintptr_t>(op);
    std::uintptr_t key_y = tag(y);
    const entry& slot = entries_[slot_of(key_x, key_y)];
    if (slot.x != key_x || slot.y != key_y) {
        return false;
    }
    result = untag(slot.result);
    return true;
}

void op_cache::store(cached_op op, linked_node x, linked_node y, linked_node result) {
    if (!enabled_) {
        return;
    }
    std::uintptr_t key_x = tag(x) | static_cast<std::uintptr_t>(op);
    std::uintptr_t key_y = tag(y);
    entries_[slot_of(key_x, key_y)] = entry{key_x, key_y, tag(result)};
}

void op_cache::clear() {
    std::fill(entries_.begin(), entries_.end(), entry{});
}

void op_cache::fit_to(std::size_t node_count) {
    std::size_t wanted = smallest_size;
    while (wanted < node_count && wanted < largest_size) {
        wanted *= 2;
    }
    if (wanted > entries_.size()) {
        entries_.assign(wanted, entry{});
    }
}

void op_cache::set_enabled(bool enabled) {
    enabled_ = enabled;
    clear();
}
