// One node of a decision diagram and the 64-bit key used to show a node in diagnostics.
// Nodes belong to one bddpp_manager, which allocates, finds and frees them.
#pragma once

#include <cstdint>

// 16 bytes: only what the recursions and the node table read. The node's slot is its place
// in its manager's pool, found from its address; the global id, the scratch numbers and
// marks of the walks and the variable's index live in the manager, in arrays indexed by the
// slot, or are read from its tables. A child is named by its distance from the node, in
// nodes: every node of a manager lies in one pool of fewer than 2^28 nodes, so the distance
// fits in 32 bits where an address takes 64.
struct bdd_node {
    // A node of no manager until its pool places it; reference counts of the children are
    // left to the caller. Children are null or nodes of the same pool.
    bdd_node(long variable_id, int reference_count, int else_link_type, bdd_node* then_child,
             bdd_node* else_child);
    // Lowers the reference counts of both children (when not null); never frees them.
    ~bdd_node();
    bdd_node(const bdd_node&) = delete;
    bdd_node& operator=(const bdd_node&) = delete;

    bdd_node* then_child() const { return at_distance(then_distance); }
    bdd_node* else_child() const { return at_distance(else_distance); }

private:
    // A node is never its own child: distance 0 stands for null.
    bdd_node* at_distance(std::int32_t distance) const {
        return distance == 0 ? nullptr : const_cast<bdd_node*>(this) + distance;
    }
    std::int32_t distance_to(const bdd_node* child) const {
        return child == nullptr ? 0 : static_cast<std::int32_t>(child - this);
    }

    std::int32_t then_distance;
    std::int32_t else_distance;

public:
    // Variables are numbered below 2^28, like the forest's tables; three bits are left for
    // the link and the table flag, so that they share one word.
    int variable_id : 29;   // -1 for the constant node
    int else_link_type : 2; // +1 normal, -1 inverse
    // Whether the node table finds this node by its fields: an operation whose result has
    // exactly this node's fields then returns the node without searching the table.
    bool in_table : 1;
    int reference_count;
};

// Key of a node: -1 or -3 stand for themselves; otherwise bits 41-63 hold the variable,
// bits 21-40 the then child's global id, bits 1-20 the else child's global id and bit 0
// is set for a normal else link. Global ids are read as sign-extended 32-bit values, so
// the key separates nodes only while global ids stay below 2^20; the node table itself
// uses the exact fields.
std::int64_t bdd_node_signature(long variable, int else_link_type, std::int64_t then_global_id,
                                std::int64_t else_global_id);
