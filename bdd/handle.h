// The bdd handle: a function of one manager named by a node read normally (+1) or
// inverted (-1). Copies hold a reference on the node so that Bdd_gc keeps it.
#pragma once

class bddpp_manager;
struct bdd_node;

class bdd {
public:
    bdd() = default;
    bdd(bddpp_manager* manager, int link_type, bdd_node* node);
    bdd(const bdd& other);
    bdd(bdd&& other) noexcept;
    bdd& operator=(const bdd& other);
    bdd& operator=(bdd&& other) noexcept;
    ~bdd();

    bddpp_manager* manager() const { return manager_; }
    int link() const { return link_; }
    bdd_node* node() const { return node_; }
    bool empty() const { return node_ == nullptr; }

private:
    bddpp_manager* manager_ = nullptr;
    int link_ = 0;
    bdd_node* node_ = nullptr;
};

// Same manager, same link type and same node: for handles of one manager, same function.
bool operator==(const bdd& a, const bdd& b);
bool operator!=(const bdd& a, const bdd& b);
