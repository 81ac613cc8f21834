// The node table: exact-key hashing of nodes in chained buckets, and the node pool.
#include "bdd/unique_table.h"

#include <cstdint>
#include <new>

namespace {
constexpr std::size_t first_bucket_count = 1024;
constexpr std::size_t nodes_per_block = 4096;
// Each node then sits on one cache line.
constexpr std::align_val_t block_alignment{64};
static_assert(sizeof(bdd_node) == 64, "a node fills one cache line");

std::size_t mix(std::uint64_t value) {
    value ^= value >> 31;
    value *= 0x7fb5d329728ea185ULL;
    value ^= value >> 27;
    value *= 0x81dadef4bc2dd44dULL;
    value ^= value >> 33;
    return static_cast<std::size_t>(value);
}
} // namespace

node_table::node_table() : buckets_(first_bucket_count, nullptr) {}

node_table::~node_table() = default;

std::size_t node_table::bucket_of(int variable_id, int else_link_type, const bdd_node* then_child,
                                  const bdd_node* else_child) const {
    auto then_bits = reinterpret_cast<std::uintptr_t>(then_child);
    auto else_bits = reinterpret_cast<std::uintptr_t>(else_child);
    std::uint64_t value = (then_bits >> 3) * 0x9e3779b97f4a7c15ULL;
    value ^= ((else_bits >> 3) + (else_link_type < 0 ? 1 : 0)) * 0xc2b2ae3d27d4eb4fULL;
    value += static_cast<std::uint64_t>(variable_id);
    return mix(value) & (buckets_.size() - 1);
}

bdd_node* node_table::find(int variable_id, int else_link_type, const bdd_node* then_child,
                           const bdd_node* else_child) const {
    bdd_node* node = buckets_[bucket_of(variable_id, else_link_type, then_child, else_child)];
    while (node != nullptr) {
        if (node->then_child == then_child && node->else_child == else_child &&
            node->variable_id == variable_id && node->else_link_type == else_link_type) {
            return node;
        }
        node = node->next_in_bucket;
    }
    return nullptr;
}

void node_table::insert(bdd_node* node) {
    bdd_node* same =
        find(node->variable_id, node->else_link_type, node->then_child, node->else_child);
    if (same != nullptr) {
        remove(same);
    }
    if (count_ >= buckets_.size()) {
        grow();
    }
    bdd_node*& head = buckets_[bucket_of(node->variable_id, node->else_link_type, node->then_child,
                                         node->else_child)];
    node->next_in_bucket = head;
    head = node;
    ++count_;
}

void node_table::remove(bdd_node* node) {
    bdd_node** link = &buckets_[bucket_of(node->variable_id, node->else_link_type, node->then_child,
                                          node->else_child)];
    while (*link != nullptr) {
        if (*link == node) {
            *link = node->next_in_bucket;
            node->next_in_bucket = nullptr;
            --count_;
            return;
        }
        link = &(*link)->next_in_bucket;
    }
}

void node_table::grow() {
    std::vector<bdd_node*> old(buckets_.size() * 2, nullptr);
    old.swap(buckets_);
    for (bdd_node* head : old) {
        while (head != nullptr) {
            bdd_node* next = head->next_in_bucket;
            bdd_node*& slot = buckets_[bucket_of(head->variable_id, head->else_link_type,
                                                 head->then_child, head->else_child)];
            head->next_in_bucket = slot;
            slot = head;
            head = next;
        }
    }
}

void* node_table::allocate() {
    if (free_list_ != nullptr) {
        void* memory = free_list_;
        free_list_ = *static_cast<void**>(memory);
        return memory;
    }
    if (blocks_.empty() || used_in_last_block_ == nodes_per_block) {
        void* block = ::operator new(nodes_per_block * sizeof(bdd_node), block_alignment);
        blocks_.emplace_back(static_cast<unsigned char*>(block));
        used_in_last_block_ = 0;
    }
    return blocks_.back().get() + sizeof(bdd_node) * used_in_last_block_++;
}

void node_table::block_release::operator()(unsigned char* block) const {
    ::operator delete(block, block_alignment);
}

void node_table::release(void* memory) {
    *static_cast<void**>(memory) = free_list_;
    free_list_ = memory;
}
