// The bdd handle: a function of one manager named by a node read normally (+1) or
// inverted (-1). Copies hold a reference on the node so that Bdd_gc keeps it. Every
// operation is inline: callers copy handles all the time, and a call per copy costs more
// than the count it changes.
#pragma once

#include "bdd/node.h"

#include <utility>

class bddpp_manager;

class bdd {
public:
    bdd() = default;
    bdd(bddpp_manager* manager, int link_type, bdd_node* node)
        : manager_(manager), link_(link_type), node_(node) {
        hold();
    }
    bdd(const bdd& other) : manager_(other.manager_), link_(other.link_), node_(other.node_) {
        hold();
    }
    bdd(bdd&& other) noexcept
        : manager_(std::exchange(other.manager_, nullptr)), link_(std::exchange(other.link_, 0)),
          node_(std::exchange(other.node_, nullptr)) {}
    bdd& operator=(const bdd& other) {
        manager_ = other.manager_;
        link_ = other.link_;
        if (node_ != other.node_) {
            release();
            node_ = other.node_;
            hold();
        }
        return *this;
    }
    bdd& operator=(bdd&& other) noexcept {
        if (this != &other) {
            release();
            manager_ = std::exchange(other.manager_, nullptr);
            link_ = std::exchange(other.link_, 0);
            node_ = std::exchange(other.node_, nullptr);
        }
        return *this;
    }
    ~bdd() { release(); }

    bddpp_manager* manager() const { return manager_; }
    int link() const { return link_; }
    bdd_node* node() const { return node_; }
    bool empty() const { return node_ == nullptr; }

private:
    void hold() {
        if (node_ != nullptr) {
            ++node_->reference_count;
        }
    }
    void release() {
        if (node_ != nullptr) {
            --node_->reference_count;
        }
    }

    bddpp_manager* manager_ = nullptr;
    int link_ = 0;
    bdd_node* node_ = nullptr;
};

// Same manager, same link type and same node: for handles of one manager, same function.
inline bool operator==(const bdd& a, const bdd& b) {
    return a.manager() == b.manager() && a.link() == b.link() && a.node() == b.node();
}
inline bool operator!=(const bdd& a, const bdd& b) {
    return !(a == b);
}
