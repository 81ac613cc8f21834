// The computed table: a lossy direct-mapped cache of conjunctions and cube cofactors.
// A hit returns exactly the node the recursion would find, so results and the global ids
// of new nodes are the same with and without it; Bdd_gc empties it. Entries hold no
// reference: they name operands by address and the result by slot, in 16 bytes.
#pragma once

#include "bdd/node.h"
#include "bdd/table_memory.h"
#include "bdd/unique_table.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A node read through a link type, as the recursive cores pass it around.
struct linked_node {
    int link;
    bdd_node* node;
};

enum class cached_op : std::uint64_t { conjunction = 0, cube_cofactor = 1 };

class op_cache {
public:
    // Results are named by their slot in the nodes' pool.
    op_cache(const node_table& nodes, std::size_t slots);

    bool lookup(cached_op op, linked_node x, linked_node y, linked_node& result) const;
    void store(cached_op op, linked_node x, linked_node y, linked_node result);
    void clear();
    // Keeps about one slot per eight live nodes, within bounds; emptied when it changes size.
    void fit_to(std::size_t node_count);
    void set_enabled(bool enabled);
    bool enabled() const { return enabled_; }
    std::size_t memory_bytes() const { return entries_.bytes(); }

private:
    struct entry {
        std::uint64_t low;  // first operand, then the low bits of the second
        std::uint64_t high; // the rest of the second operand, then the result
    };
    struct packed_key {
        std::uint64_t low;
        std::uint64_t high; // without the result
        bool valid;
    };
    static packed_key pack(cached_op op, linked_node x, linked_node y);
    std::size_t slot_of(const packed_key& key) const;
    void resize(std::size_t slots);

    const node_table& nodes_;
    table_array<entry> entries_;
    unsigned shift_ = 0;
    bool enabled_ = true;
};
