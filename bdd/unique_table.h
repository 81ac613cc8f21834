// The node table of a manager: the pool that holds every node, the constant node included,
// in one reserved range of addresses that never moves and becomes resident page by page as
// slots are first used, and the hash index that finds a non-constant node by its exact
// fields (variable, else link type, then child, else child). A node's slot is its distance
// from the start of the pool. The index is open addressing in one array of 32-bit entries:
// the slot in the low 28 bits and the top four bits of the node's hash above, so that a
// probe reads a node only when those bits match. The global ids
// live beside the pool, in a reserved range of their own, by slot.
#pragma once

#include "bdd/node.h"
#include "bdd/table_memory.h"

#include <cstddef>
#include <cstdint>

class node_table {
public:
    node_table();
    ~node_table();
    node_table(const node_table&) = delete;
    node_table& operator=(const node_table&) = delete;

    bdd_node* find(int variable_id, int else_link_type, const bdd_node* then_child,
                   const bdd_node* else_child) const;
    // A new node in the pool with these fields and global id; a node of variable 0 or
    // more also enters the index, replacing a node with the same fields.
    bdd_node* create(std::int64_t global_id, int variable_id, int reference_count,
                     int else_link_type, bdd_node* then_child, bdd_node* else_child);
    // Enters the node in the index, replacing a node with the same fields.
    void insert(bdd_node* node);
    // Takes the node out of the index when it is there.
    void remove(bdd_node* node);
    // Takes the node out of the index, destroys it (its children lose a reference) and
    // gives its slot back to the pool.
    void destroy(bdd_node* node);
    // Nodes in the index.
    std::size_t size() const { return count_; }

    // Whether the node is one of this pool's live nodes.
    bool owns(const bdd_node* node) const {
        auto distance =
            reinterpret_cast<std::uintptr_t>(node) - reinterpret_cast<std::uintptr_t>(pool_);
        return distance < std::uintptr_t{slots_used_} * sizeof(bdd_node) &&
               distance % sizeof(bdd_node) == 0 && node->variable_id != free_mark;
    }
    bdd_node* at(std::uint32_t slot) const { return pool_ + slot; }
    // The place of one of this pool's nodes.
    std::uint32_t slot_of(const bdd_node* node) const {
        return static_cast<std::uint32_t>(node - pool_);
    }
    std::int64_t global_id(const bdd_node* node) const { return global_ids_[slot_of(node)]; }
    // Slots handed out so far: arrays indexed by slot need this many entries.
    std::uint32_t slots_used() const { return slots_used_; }

    std::size_t memory_bytes() const;

    static constexpr int free_mark = -2; // variable of a slot in the free list

private:
    // 0 for an empty entry: slot 0 is never indexed.
    using entry = std::uint32_t;
    static constexpr entry slot_bits = (entry{1} << 28) - 1;
    static entry tag_of(std::uint32_t hash_or_entry) { return hash_or_entry & ~slot_bits; }

    static std::uint32_t hash_of(int variable_id, int else_link_type, const bdd_node* then_child,
                                 const bdd_node* else_child);
    static std::uint32_t home_of(const bdd_node* node);
    void place(std::uint32_t slot, std::uint32_t hash);
    // Makes room for one more entry in the index.
    void reserve_entry();
    std::uint32_t take_slot();

    table_array<entry> index_;
    std::size_t count_ = 0;
    bdd_node* pool_ = nullptr;
    // Global ids are kept to 32 bits: the diagnostic key reads no more of them.
    std::uint32_t* global_ids_ = nullptr;
    std::size_t pool_bytes_ = 0;
    std::size_t id_bytes_ = 0;
    std::uint32_t slots_used_ = 0;
    std::uint32_t slots_reserved_ = 0;
    bdd_node* free_list_ = nullptr; // chained through then_child
};
