// The node table of a manager: the pool that holds every node, the constant node included,
// in blocks that never move, each as large as all the blocks before it, and the hash index that
// finds a non-constant node by its exact fields (variable, else link type, then child, else child).
// The index is open addressing in one array; each entry keeps 32 bits of the hash, so that a probe
// reads a node only when those bits match. The global ids live beside the pool, in blocks of the
// same sizes, by slot.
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
        std::uint32_t slot = node->slot;
        return slot < slots_used_ && at(slot) == node && node->variable_id != free_mark;
    }
    bdd_node* at(std::uint32_t slot) const {
        block_place where = place_of(slot);
        return blocks_[where.block] + where.offset;
    }
    std::int64_t global_id(const bdd_node* node) const {
        block_place where = place_of(node->slot);
        return global_id_blocks_[where.block][where.offset];
    }
    // Slots handed out so far: arrays indexed by slot need this many entries.
    std::uint32_t slots_used() const { return slots_used_; }

    // Every node of the index.
    template <class Visit> void for_each(Visit visit) const {
        for (const entry& e : index_) {
            if (e.slot != 0) {
                visit(at(e.slot));
            }
        }
    }

    std::size_t memory_bytes() const;

    static constexpr int free_mark = -2; // variable of a slot in the free list

private:
    static constexpr unsigned first_block_shift = 12;
    static constexpr unsigned most_blocks = 32 - first_block_shift + 1;

    // Block 0 holds the first slots, block k > 0 those from 2^(first_block_shift + k - 1).
    struct block_place {
        unsigned block;
        std::uint32_t offset;
    };
    static block_place place_of(std::uint32_t slot) {
        auto width = static_cast<unsigned>(32 - __builtin_clz(slot | 1u));
        if (width <= first_block_shift) {
            return {0, slot};
        }
        return {width - first_block_shift, slot - (std::uint32_t{1} << (width - 1))};
    }

    struct entry {
        std::uint32_t slot; // 0 for an empty entry: slot 0 is never indexed
        std::uint32_t hash;
    };
    static std::size_t nodes_in_block(unsigned block) {
        return std::size_t{1} << (block == 0 ? first_block_shift : first_block_shift + block - 1);
    }

    static std::uint32_t hash_of(int variable_id, int else_link_type, const bdd_node* then_child,
                                 const bdd_node* else_child);
    void place(std::uint32_t slot, std::uint32_t hash);
    // Makes room for one more entry in the index.
    void reserve_entry();
    std::uint32_t take_slot();

    table_array<entry> index_;
    std::size_t count_ = 0;
    bdd_node* blocks_[most_blocks] = {};
    unsigned block_count_ = 0;
    std::int64_t* global_id_blocks_[most_blocks] = {};
    std::uint32_t slots_used_ = 0;
    std::uint32_t slots_allocated_ = 0;
    bdd_node* free_list_ = nullptr; // chained through then_child
};
