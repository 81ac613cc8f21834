// One node of a decision diagram and the 64-bit key used to show a node in diagnostics.
// Nodes belong to one bddpp_manager, which allocates, finds and frees them.
#pragma once

#include <cstdint>

class bddpp_manager;

// 64 bytes, aligned on a cache line by the node table: a recursion step reads one line.
struct bdd_node {
    // Sets the fields; with a variable id of 0 or more it also enters the node in its
    // manager's node table (Map_integrate), when it has a manager. Reference counts of the
    // children are left to the caller.
    bdd_node(bddpp_manager* manager, std::int64_t global_id, long variable_id, int reference_count,
             int else_link_type, bdd_node* then_child, bdd_node* else_child);
    // Lowers the reference counts of both children (when not null); never frees them.
    ~bdd_node();
    bdd_node(const bdd_node&) = delete;
    bdd_node& operator=(const bdd_node&) = delete;

    // bdd_node_signature of the node's own fields, -1 for the constant node.
    std::int64_t signature() const;

    bdd_node* then_child;
    bdd_node* else_child;
    bdd_node* next_in_bucket; // chain of the node table, or of the free list
    bddpp_manager* manager;
    std::int64_t global_id; // creation number within the manager, never reused
    int variable_id;        // -1 for the constant node
    int variable_index;     // position in the order when created (-1 for the constant node)
    int reference_count;
    int incremental_id;         // scratch number written by Bdd_incremental_id
    unsigned visit_stamp;       // private stamp of the walks that meet each node once
    signed char else_link_type; // +1 normal, -1 inverse
    signed char mark;           // scratch mark of the printing walks (0 = clear)
};

// Key of a node: -1 or -3 stand for themselves; otherwise bits 41-63 hold the variable,
// bits 21-40 the then child's global id, bits 1-20 the else child's global id and bit 0
// is set for a normal else link. Global ids are read as sign-extended 32-bit values, so
// the key separates nodes only while global ids stay below 2^20; the node table itself
// uses the exact fields.
std::int64_t bdd_node_signature(long variable, int else_link_type, const bdd_node* then_child,
                                const bdd_node* else_child);
