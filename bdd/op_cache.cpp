// The computed table: direct-mapped slots keyed by the operation and its two operands.
#include "bdd/op_cache.h"

#include <algorithm>

namespace {
constexpr std::size_t smallest_size = std::size_t{1} << 12;
constexpr std::size_t largest_size = std::size_t{1} << 22;
// One slot per eight live nodes: a larger table finds more results again, but past the
// processor's caches each lookup costs more than the recursion it saves.
constexpr std::size_t nodes_per_slot = 8;

// Node addresses are 8-byte aligned and, in a user address space, below 2^47: an operand
// packs into 44 bits of address and its link bit.
constexpr unsigned address_bits = 47;
constexpr unsigned first_bits = 46;  // first operand: address, operation, link
constexpr unsigned second_bits = 45; // second operand: address, link

std::uint64_t operand_bits(linked_node value) {
    return (reinterpret_cast<std::uintptr_t>(value.node) >> 3) << 1 | (value.link < 0 ? 1u : 0u);
}
} // namespace

op_cache::op_cache(const node_table& nodes, std::size_t slots) : nodes_(nodes) {
    resize(std::max(slots, smallest_size));
}

void op_cache::resize(std::size_t slots) {
    entries_.reset(slots);
    shift_ = 64;
    for (std::size_t size = slots; size > 1; size /= 2) {
        --shift_;
    }
}

op_cache::packed_key op_cache::pack(cached_op op, linked_node x, linked_node y) {
    auto x_address = reinterpret_cast<std::uintptr_t>(x.node);
    auto y_address = reinterpret_cast<std::uintptr_t>(y.node);
    bool valid = ((x_address | y_address) >> address_bits) == 0;
    std::uint64_t first = operand_bits(x) << 1 | static_cast<std::uint64_t>(op);
    std::uint64_t second = operand_bits(y);
    static_assert(first_bits + second_bits - 64 <= 32, "the result keeps 32 bits");
    return {first | second << first_bits, second >> (64 - first_bits), valid};
}

std::size_t op_cache::slot_of(const packed_key& key) const {
    std::uint64_t value = key.low * 0x9e3779b97f4a7c15ULL ^ key.high * 0xc2b2ae3d27d4eb4fULL;
    value ^= value >> 31;
    return static_cast<std::size_t>((value * 0xbf58476d1ce4e5b9ULL) >> shift_);
}

bool op_cache::lookup(cached_op op, linked_node x, linked_node y, linked_node& result) const {
    if (!enabled_) {
        return false;
    }
    packed_key key = pack(op, x, y);
    const entry& slot = entries_[slot_of(key)];
    if (!key.valid || slot.low != key.low || static_cast<std::uint32_t>(slot.high) != key.high) {
        return false;
    }
    auto named = static_cast<std::uint32_t>(slot.high >> 32);
    result = {(named & 1u) != 0 ? -1 : 1, nodes_.at(named >> 1)};
    return true;
}

void op_cache::store(cached_op op, linked_node x, linked_node y, linked_node result) {
    if (!enabled_) {
        return;
    }
    packed_key key = pack(op, x, y);
    if (!key.valid) {
        return;
    }
    std::uint64_t named =
        std::uint64_t{nodes_.slot_of(result.node)} << 1 | (result.link < 0 ? 1u : 0u);
    entries_[slot_of(key)] = entry{key.low, key.high | named << 32};
}

void op_cache::clear() {
    entries_.reset(entries_.size());
}

void op_cache::fit_to(std::size_t node_count) {
    std::size_t wanted = smallest_size;
    while (wanted * nodes_per_slot < node_count && wanted < largest_size) {
        wanted *= 2;
    }
    if (wanted > entries_.size()) {
        resize(wanted);
    }
}

void op_cache::set_enabled(bool enabled) {
    enabled_ = enabled;
    clear();
}
