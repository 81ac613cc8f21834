// The node table of a manager: every non-constant node, found by its exact fields
// (variable, else link type, then child, else child), in chained buckets resized by load.
// Node memory comes from a pool of blocks so that creating a node costs no allocation.
#pragma once

#include "bdd/node.h"

#include <cstddef>
#include <memory>
#include <vector>

class node_table {
public:
    node_table();
    ~node_table();
    node_table(const node_table&) = delete;
    node_table& operator=(const node_table&) = delete;

    bdd_node* find(int variable_id, int else_link_type, const bdd_node* then_child,
                   const bdd_node* else_child) const;
    // Enters the node; a node with the same fields already present is taken out.
    void insert(bdd_node* node);
    // Takes the node out when it is present.
    void remove(bdd_node* node);
    std::size_t size() const { return count_; }

    template <class Visit> void for_each(Visit visit) const {
        for (bdd_node* head : buckets_) {
            for (bdd_node* node = head; node != nullptr; node = node->next_in_bucket) {
                visit(node);
            }
        }
    }

    // Raw memory for one node, and its return once the node is destroyed.
    void* allocate();
    void release(void* memory);

private:
    std::size_t bucket_of(int variable_id, int else_link_type, const bdd_node* then_child,
                          const bdd_node* else_child) const;
    void grow();

    std::vector<bdd_node*> buckets_;
    std::size_t count_ = 0;
    struct block_release {
        void operator()(unsigned char* block) const;
    };
    std::vector<std::unique_ptr<unsigned char, block_release>> blocks_;
    std::size_t used_in_last_block_ = 0;
    void* free_list_ = nullptr;
};
