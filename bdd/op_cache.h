// The computed table: a lossy direct-mapped cache of conjunctions and cube cofactors.
// A hit returns exactly the node the recursion would find, so results and the global ids
// of new nodes are the same with and without it; Bdd_gc empties it.
#pragma once

#include "bdd/node.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A node read through a link type, as the recursive cores pass it around.
struct linked_node {
    int link;
    bdd_node* node;
};

enum class cached_op : std::uintptr_t { conjunction = 0, cube_cofactor = 2 };

class op_cache {
public:
    explicit op_cache(std::size_t slots);

    bool lookup(cached_op op, linked_node x, linked_node y, linked_node& result) const;
    void store(cached_op op, linked_node x, linked_node y, linked_node result);
    void clear();
    // Keeps about one slot per live node, within bounds; emptied when it changes size.
    void fit_to(std::size_t node_count);
    void set_enabled(bool enabled);
    bool enabled() const { return enabled_; }

private:
    struct entry {
        std::uintptr_t x = 0;
        std::uintptr_t y = 0;
        std::uintptr_t result = 0;
    };
    std::size_t slot_of(std::uintptr_t x, std::uintptr_t y) const;

    std::vector<entry> entries_;
    bool enabled_ = true;
};
