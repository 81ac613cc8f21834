// The node table: the reserved pool, the global ids by slot, and the open-addressing
// index with linear probing, kept at most three quarters full: entries keep four hash bits
// beside the slot, so a probe reads a node for one entry in sixteen that it passes, and an
// entry of four bytes puts sixteen of them in one line.
#include "bdd/unique_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace {
constexpr std::size_t first_entry_count = 2048;
// Slots are named by 31 bits in the computed table; 2^28 nodes are more than a machine holds.
constexpr std::size_t most_slots = std::size_t{1} << 28;
// A pool of a few megabytes stays in small pages, so that a small model keeps a small
// footprint; beyond, the pool is offered huge pages, since lookups land anywhere in it.
constexpr std::size_t small_page_part = std::size_t{2} << 20;

void offer_huge_pages_beyond_start(void* memory, std::size_t bytes) {
    if (bytes > small_page_part) {
        madvise(static_cast<char*>(memory) + small_page_part, bytes - small_page_part,
                MADV_HUGEPAGE);
    }
}
} // namespace

node_table::node_table() : index_(first_entry_count) {
    // The pool and the global ids share one budget of address space, in proportion.
    constexpr std::size_t slot_bytes = sizeof(bdd_node) + sizeof(std::uint32_t);
    std::size_t slots = reservable_bytes(most_slots * slot_bytes) / slot_bytes;
    pool_bytes_ = slots * sizeof(bdd_node);
    pool_ = static_cast<bdd_node*>(reserve_table_memory(pool_bytes_));
    slots_reserved_ = static_cast<std::uint32_t>(pool_bytes_ / sizeof(bdd_node));
    id_bytes_ = std::size_t{slots_reserved_} * sizeof(std::uint32_t);
    global_ids_ = static_cast<std::uint32_t*>(reserve_table_memory(id_bytes_));
    slots_reserved_ =
        std::min(slots_reserved_, static_cast<std::uint32_t>(id_bytes_ / sizeof(std::uint32_t)));
    // Only the pool: global ids are written once and read by diagnostics alone, so small
    // pages cost nothing there and keep the resident part to what has been written.
    offer_huge_pages_beyond_start(pool_, pool_bytes_);
}

// Nodes hold nothing to release: the pool goes as it is.
node_table::~node_table() {
    release_reserved_memory(pool_, pool_bytes_);
    release_reserved_memory(global_ids_, id_bytes_);
}

std::uint32_t node_table::hash_of(int variable_id, int else_link_type, const bdd_node* then_child,
                                  const bdd_node* else_child) {
    // Nodes sit 16 bytes apart: the low four bits of their addresses say nothing.
    std::uint64_t then_bits = reinterpret_cast<std::uintptr_t>(then_child) >> 4;
    std::uint64_t else_bits =
        (reinterpret_cast<std::uintptr_t>(else_child) >> 3) | (else_link_type < 0 ? 1u : 0u);
    std::uint64_t value =
        then_bits * 0x9e3779b97f4a7c15ULL + else_bits * 0xc2b2ae3d27d4eb4fULL +
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(variable_id)) * 0x165667b19e3779f9ULL;
    value ^= value >> 29;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 32;
    return static_cast<std::uint32_t>(value);
}

bdd_node* node_table::find(int variable_id, int else_link_type, const bdd_node* then_child,
                           const bdd_node* else_child) const {
    std::uint32_t hash = hash_of(variable_id, else_link_type, then_child, else_child);
    std::size_t mask = index_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const entry candidate = index_[i];
        if (candidate == 0) {
            return nullptr;
        }
        if (tag_of(candidate) == tag_of(hash)) {
            bdd_node* node = at(candidate & slot_bits);
            if (node->then_child() == then_child && node->else_child() == else_child &&
                node->variable_id == variable_id && node->else_link_type == else_link_type) {
                return node;
            }
        }
    }
}

std::uint32_t node_table::home_of(const bdd_node* node) {
    return hash_of(node->variable_id, node->else_link_type, node->then_child(), node->else_child());
}

void node_table::place(std::uint32_t slot, std::uint32_t hash) {
    std::size_t mask = index_.size() - 1;
    std::size_t i = hash & mask;
    while (index_[i] != 0) {
        i = (i + 1) & mask;
    }
    index_[i] = slot | (hash & ~slot_bits);
}

// The larger index is rebuilt from the pool rather than from the old index, which goes
// first: the two are never held at once.
void node_table::reserve_entry() {
    if (4 * (count_ + 1) <= 3 * index_.size()) {
        return;
    }
    index_.reset(index_.size() * 2);
    for (std::uint32_t slot = 1; slot < slots_used_; ++slot) {
        const bdd_node* node = at(slot);
        if (node->in_table) {
            place(slot, hash_of(node->variable_id, node->else_link_type, node->then_child(),
                                node->else_child()));
        }
    }
}

std::uint32_t node_table::take_slot() {
    if (free_list_ != nullptr) {
        bdd_node* hole = free_list_;
        free_list_ = hole->then_child();
        hole->~bdd_node();
        return slot_of(hole);
    }
    if (slots_used_ == slots_reserved_) {
        throw std::bad_alloc();
    }
    return slots_used_++;
}

bdd_node* node_table::create(std::int64_t global_id, int variable_id, int reference_count,
                             int else_link_type, bdd_node* then_child, bdd_node* else_child) {
    std::uint32_t slot = take_slot();
    bdd_node* node = new (at(slot))
        bdd_node(variable_id, reference_count, else_link_type, then_child, else_child);
    global_ids_[slot] = static_cast<std::uint32_t>(global_id);
    if (variable_id >= 0) {
        reserve_entry();
        place(slot, hash_of(variable_id, else_link_type, then_child, else_child));
        node->in_table = true;
        ++count_;
    }
    return node;
}

void node_table::insert(bdd_node* node) {
    bdd_node* same =
        find(node->variable_id, node->else_link_type, node->then_child(), node->else_child());
    if (same == node) {
        return;
    }
    if (same != nullptr) {
        remove(same);
    }
    reserve_entry();
    place(slot_of(node),
          hash_of(node->variable_id, node->else_link_type, node->then_child(), node->else_child()));
    node->in_table = true;
    ++count_;
}

void node_table::remove(bdd_node* node) {
    std::size_t mask = index_.size() - 1;
    std::uint32_t hash =
        hash_of(node->variable_id, node->else_link_type, node->then_child(), node->else_child());
    std::size_t hole = hash & mask;
    std::uint32_t slot = slot_of(node);
    while ((index_[hole] & slot_bits) != slot) {
        if (index_[hole] == 0) {
            return;
        }
        hole = (hole + 1) & mask;
    }
    // Every entry after the hole, up to the next empty one, moves back into the hole when
    // its own position is not between the hole and itself: probes stay unbroken.
    for (std::size_t next = (hole + 1) & mask; index_[next] != 0; next = (next + 1) & mask) {
        std::size_t home = home_of(at(index_[next] & slot_bits)) & mask;
        bool reachable_without_hole =
            hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!reachable_without_hole) {
            index_[hole] = index_[next];
            hole = next;
        }
    }
    index_[hole] = 0;
    node->in_table = false;
    --count_;
}

void node_table::destroy(bdd_node* node) {
    remove(node);
    node->~bdd_node();
    free_list_ = new (node) bdd_node(free_mark, 0, 1, free_list_, nullptr);
}

// Bytes of the pool and the global ids that have been written, and the index.
std::size_t node_table::memory_bytes() const {
    return index_.bytes() + std::size_t{slots_used_} * (sizeof(bdd_node) + sizeof(std::uint32_t));
}
