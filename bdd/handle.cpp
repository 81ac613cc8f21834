// The bdd handle: reference counting on copy, assignment and destruction.
#include "bdd/handle.h"

#include "bdd/node.h"

#include <utility>

// A handle counts as one reference to its node; a null node is allowed and counts nothing.
bdd::bdd(bddpp_manager* manager, int link_type, bdd_node* node)
    : manager_(manager), link_(link_type), node_(node) {
    if (node_ != nullptr) {
        ++node_->reference_count;
    }
}

bdd::bdd(const bdd& other) : manager_(other.manager_), link_(other.link_), node_(other.node_) {
    if (node_ != nullptr) {
        ++node_->reference_count;
    }
}

// The reference moves along with the pointer, so no count changes, and the emptied source
// subtracts nothing when destroyed.
bdd::bdd(bdd&& other) noexcept
    : manager_(std::exchange(other.manager_, nullptr)), link_(std::exchange(other.link_, 0)),
      node_(std::exchange(other.node_, nullptr)) {}

bdd& bdd::operator=(const bdd& other) {
    manager_ = other.manager_;
    link_ = other.link_;
    // With the same node on both sides the count already fits, which also covers self-assignment;
    // only the link and manager may differ.
    if (node_ != other.node_) {
        if (node_ != nullptr) {
            --node_->reference_count;
        }
        node_ = other.node_;
        if (node_ != nullptr) {
            ++node_->reference_count;
        }
    }
    return *this;
}

bdd& bdd::operator=(bdd&& other) noexcept {
    // Without this test a move onto itself would lower the count while the handle keeps its node.
    if (this != &other) {
        if (node_ != nullptr) {
            --node_->reference_count;
        }
        manager_ = std::exchange(other.manager_, nullptr);
        link_ = std::exchange(other.link_, 0);
        node_ = std::exchange(other.node_, nullptr);
    }
    return *this;
}

bdd::~bdd() {
    if (node_ != nullptr) {
        --node_->reference_count;
    }
}

// Compares identities without walking the diagrams; two moved-from handles are equal.
bool operator==(const bdd& a, const bdd& b) {
    return a.manager() == b.manager() && a.link() == b.link() && a.node() == b.node();
}

bool operator!=(const bdd& a, const bdd& b) {
    return !(a == b);
}
