// The bdd handle: a function of one manager named by a node read normally (+1) or
// inverted (-1). Copies hold a reference on the node so that Bdd_gc keeps it. Every
// operation is inline: callers copy handles all the time, and a call per copy costs more
// than the count it changes.
#pragma once

#include "bdd/node.h"

#include <cstdint>
#include <utility>

class bddpp_manager;

class bdd {
public:
    bdd() = default;
    bdd(bddpp_manager* manager, int link_type, bdd_node* node)
        : manager_(manager), tagged_(tag(link_type, node)) {
        hold();
    }
    bdd(const bdd& other) : manager_(other.manager_), tagged_(other.tagged_) { hold(); }
    bdd(bdd&& other) noexcept
        : manager_(std::exchange(other.manager_, nullptr)),
          tagged_(std::exchange(other.tagged_, empty_tag)) {}
    bdd& operator=(const bdd& other) {
        manager_ = other.manager_;
        if (node() != other.node()) {
            release();
            tagged_ = other.tagged_;
            hold();
        } else {
            tagged_ = other.tagged_;
        }
        return *this;
    }
    bdd& operator=(bdd&& other) noexcept {
        if (this != &other) {
            release();
            manager_ = std::exchange(other.manager_, nullptr);
            tagged_ = std::exchange(other.tagged_, empty_tag);
        }
        return *this;
    }
    ~bdd() { release(); }

    bddpp_manager* manager() const { return manager_; }
    int link() const { return static_cast<int>(tagged_ & link_bits) - 1; }
    bdd_node* node() const { return reinterpret_cast<bdd_node*>(tagged_ & ~link_bits); }
    bool empty() const { return node() == nullptr; }

private:
    // The link type (-1, 0 or +1) plus one sits in the two low bits of the node's address,
    // which nodes, 16 bytes apart, leave free: a handle is two words, and the vectors of
    // handles that the successor computation copies for each case weigh a third less.
    static constexpr std::uintptr_t link_bits = 3;
    static constexpr std::uintptr_t empty_tag = 1; // link 0, no node
    static std::uintptr_t tag(int link_type, bdd_node* node) {
        return reinterpret_cast<std::uintptr_t>(node) | static_cast<std::uintptr_t>(link_type + 1);
    }
    void hold() {
        if (bdd_node* held = node()) {
            ++held->reference_count;
        }
    }
    void release() {
        if (bdd_node* held = node()) {
            --held->reference_count;
        }
    }

    bddpp_manager* manager_ = nullptr;
    std::uintptr_t tagged_ = empty_tag;
};

// Same manager, same link type and same node: for handles of one manager, same function.
inline bool operator==(const bdd& a, const bdd& b) {
    return a.manager() == b.manager() && a.link() == b.link() && a.node() == b.node();
}
inline bool operator!=(const bdd& a, const bdd& b) {
    return !(a == b);
}
