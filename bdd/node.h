// One node of a decision diagram and the 64-bit key used to show a node in diagnostics.
// Nodes belong to one bddpp_manager, which allocates, finds and frees them.
#pragma once

#include <cstdint>

// 32 bytes, two to a cache line: only what the recursions and the node table read. The
// global id, the scratch numbers and marks of the walks and the variable's index live in
// the manager, in arrays indexed by the node's slot, or are read from its tables.
struct bdd_node {
    // A node of no manager until its pool places it; reference counts of the children are
    // left to the caller.
    bdd_node(long variable_id, int reference_count, int else_link_type, bdd_node* then_child,
             bdd_node* else_child);
    // Lowers the reference counts of both children (when not null); never frees them.
    ~bdd_node();
    bdd_node(const bdd_node&) = delete;
    bdd_node& operator=(const bdd_node&) = delete;

    static constexpr std::uint32_t no_slot = 0xffffffffu;

    bdd_node* then_child;
    bdd_node* else_child;
    int variable_id; // -1 for the constant node
    int reference_count;
    std::uint32_t slot = no_slot; // place in its manager's pool, no_slot for a node of none
    signed char else_link_type;   // +1 normal, -1 inverse
    // Whether the node table finds this node by its fields: an operation whose result has
    // exactly this node's fields then returns the node without searching the table.
    bool in_table = false;
};

// Key of a node: -1 or -3 stand for themselves; otherwise bits 41-63 hold the variable,
// bits 21-40 the then child's global id, bits 1-20 the else child's global id and bit 0
// is set for a normal else link. Global ids are read as sign-extended 32-bit values, so
// the key separates nodes only while global ids stay below 2^20; the node table itself
// uses the exact fields.
std::int64_t bdd_node_signature(long variable, int else_link_type, std::int64_t then_global_id,
                                std::int64_t else_global_id);
