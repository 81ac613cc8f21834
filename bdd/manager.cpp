// bddpp_manager: variables and their names, the constant node, finding or creating
// nodes, and collection of nodes that nothing references.
#include "bdd/manager.h"

#include "base/heap_settings.h"
#include "base/process.h"
#include "base/stop_request.h"

#include <algorithm>
#include <iostream>

namespace {
// Below this many nodes a collection costs more than the memory it gives back.
constexpr std::size_t smallest_collection_threshold = std::size_t{1} << 17;
// Growth allowed over the nodes that the last collection kept: the peak of the pool, which
// never shrinks, is this much above the largest set of live nodes, and a collection costs
// one pass over the pool, cheap beside the operations between two of them.
constexpr std::size_t growth_numerator = 6;
constexpr std::size_t growth_denominator = 5;
} // namespace

bddpp_manager::bddpp_manager()
    : names_(16), variable_nodes_(16, nullptr), index_of_id_(16, 0), id_of_index_(16, 0),
      cache_(nodes_, 0), collection_threshold_(smallest_collection_threshold) {
    // Every model builds its manager first: the process then keeps the memory it frees.
    keep_freed_memory_in_process();
    constant_ = nodes_.create(1, -1, 1, 1, nullptr, nullptr);
}

bdd bddpp_manager::Bdd_one() {
    return bdd(this, 1, constant_);
}

bdd bddpp_manager::Bdd_zero() {
    return bdd(this, -1, constant_);
}

void bddpp_manager::grow_variable_tables() {
    capacity_ *= 2;
    names_.resize(capacity_);
    variable_nodes_.resize(capacity_, nullptr);
    index_of_id_.resize(capacity_, 0);
    id_of_index_.resize(capacity_, 0);
}

bdd_node* bddpp_manager::New_node_var_last(const std::string& name) {
    if (number_of_variables_ == capacity_) {
        grow_variable_tables();
    }
    auto known = name_map_.find(name);
    if (known != name_map_.end()) {
        return variable_nodes_[known->second];
    }
    int id = number_of_variables_;
    names_[id] = name;
    name_map_.emplace(name, id);
    index_of_id_[id] = id;
    id_of_index_[id] = id;
    variable_nodes_[id] = nodes_.create(next_global_id_++, id, 0, -1, constant_, constant_);
    ++number_of_variables_;
    return variable_nodes_[id];
}

bdd bddpp_manager::New_var_last(const std::string& name) {
    return bdd(this, 1, New_node_var_last(name));
}

bdd bddpp_manager::Bdd_var_by_id(long id) {
    if (id >= 0 && id < number_of_variables_) {
        return bdd(this, 1, variable_nodes_[id]);
    }
    std::cerr << "calling bddpp_manager::Bdd_var_by_id() with id= " << id << " :out of range!\n";
    return Bdd_zero();
}

bdd bddpp_manager::Bdd_var_by_index(long index) {
    if (index >= 0 && index < number_of_variables_) {
        return bdd(this, 1, variable_nodes_[id_of_index_[index]]);
    }
    if (index == -1) {
        return Bdd_one();
    }
    std::cerr << "calling bddpp_manager::Bdd_var_by_index() with index= " << index
              << " :out of range!\n";
    return bdd();
}

bdd bddpp_manager::Bdd_var_by_name(const std::string& name) {
    auto known = name_map_.find(name);
    if (known == name_map_.end()) {
        return Bdd_zero();
    }
    return bdd(this, 1, variable_nodes_[known->second]);
}

long bddpp_manager::Index_var_by_name(const std::string& name) {
    auto known = name_map_.find(name);
    return known == name_map_.end() ? -1 : index_of_id_[known->second];
}

std::string bddpp_manager::Name_var_by_index(long index) {
    if (index < 0 || index >= number_of_variables_) {
        return std::string();
    }
    return names_[id_of_index_[index]];
}

bdd_node* bddpp_manager::New_node(std::int64_t global_id, long variable_id, int reference_count,
                                  int else_link_type, bdd_node* then_child, bdd_node* else_child) {
    bdd_node* node =
        nodes_.create(global_id, -1, reference_count, else_link_type, then_child, else_child);
    node->variable_id = static_cast<int>(variable_id);
    if (variable_id >= 0) {
        Map_integrate(node);
    }
    return node;
}

void bddpp_manager::Map_integrate(bdd_node* node) {
    nodes_.insert(node);
}

void bddpp_manager::Map_suppress(bdd_node* node) {
    nodes_.remove(node);
}

long bddpp_manager::variable_index_of(const bdd_node* node) const {
    if (node->variable_id < 0) {
        return -1;
    }
    return owns(node) ? level_of(node) : -3;
}

std::int64_t bddpp_manager::signature_of(const bdd_node* node) const {
    if (node->variable_id < 0) {
        return -1;
    }
    auto global_id = [this](const bdd_node* child) {
        return child != nullptr && owns(child) ? global_id_of(child) : 0;
    };
    return bdd_node_signature(node->variable_id, node->else_link_type,
                              global_id(node->then_child()), global_id(node->else_child()));
}

bdd_node* bddpp_manager::Find_or_create_bdd_node(long index, int then_link, int else_link,
                                                 bdd_node* then_child, bdd_node* else_child,
                                                 int& link) {
    link *= then_link;
    int relative_else_link = then_link * else_link;
    if (index == -1) {
        return constant_;
    }
    if (index < -1 || index >= number_of_variables_) {
        return nullptr;
    }
    if (then_child == constant_ && else_child == constant_) {
        return relative_else_link == 1 ? constant_ : variable_nodes_[id_of_index_[index]];
    }
    long then_index = variable_index_of(then_child);
    long else_index = variable_index_of(else_child);
    bool then_too_high = then_index >= 0 && index >= then_index;
    if (then_too_high || (else_index >= 0 && index >= else_index)) {
        std::cerr << "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():\n"
                  << "  index " << index << " is not less than "
                  << (then_too_high ? " its then node index (" : " its else node index (")
                  << (then_too_high ? then_index : else_index) << ")\n";
        end_process(1);
    }
    return find_or_add(static_cast<int>(index), relative_else_link, then_child, else_child);
}

// The node of the operations' recursions, whose children always lie below the index.
bdd_node* bddpp_manager::find_or_add(int index, int relative_else_link, bdd_node* then_child,
                                     bdd_node* else_child) {
    int id = id_of_index_[index];
    bdd_node* node = nodes_.find(id, relative_else_link, then_child, else_child);
    if (node != nullptr) {
        return node;
    }
    if (collect_inside_ && nodes_.size() >= collection_threshold_) {
        // The two parts may be fresh results that nothing holds yet.
        ++then_child->reference_count;
        ++else_child->reference_count;
        Bdd_gc();
        --then_child->reference_count;
        --else_child->reference_count;
    }
    node = nodes_.create(next_global_id_++, id, 0, relative_else_link, then_child, else_child);
    ++then_child->reference_count;
    ++else_child->reference_count;
    std::size_t count = nodes_.size();
    if ((count & (count - 1)) == 0) {
        cache_.fit_to(count);
    }
    // A single operation can outgrow any budget: it unwinds from here, leaving only nodes
    // without references, which the next collection frees.
    if ((next_global_id_ & 1023) == 0) {
        stop_if_requested();
    }
    return node;
}

void bddpp_manager::collect_when_due() {
    if (nodes_.size() < collection_threshold_) {
        return;
    }
    Bdd_gc();
}

// One pass over the pool, freeing each indexed node that nothing references as it comes: a
// list of every such node first would itself weigh a pointer per node at the peak. The nodes
// waiting to be freed form a stack chained through their reference counts, which are zero
// and read by no one until they go: a stack of its own would grow with the longest chain of
// freed nodes and stay in the heap after the collection.
void bddpp_manager::Bdd_gc() {
    auto collectable = [this](const bdd_node* node) {
        return node->variable_id >= 0 && variable_nodes_[node->variable_id] != node;
    };
    // Slot 0 holds the constant node, never collected: 0 ends the chain.
    bdd_node* pending = nullptr;
    auto push = [this, &pending](bdd_node* node) {
        node->reference_count = pending == nullptr ? 0 : static_cast<int>(nodes_.slot_of(pending));
        pending = node;
    };
    auto pop = [this, &pending] {
        bdd_node* node = pending;
        pending = node->reference_count == 0
                      ? nullptr
                      : nodes_.at(static_cast<std::uint32_t>(node->reference_count));
        node->reference_count = 0;
        return node;
    };
    bool freed = false;
    for (std::uint32_t slot = 1; slot < nodes_.slots_used(); ++slot) {
        bdd_node* first = nodes_.at(slot);
        if (!first->in_table || first->reference_count > 0 || !collectable(first)) {
            continue;
        }
        if (!freed) {
            sop_texts_.clear();
            text_bytes_ = 0;
            freed = true;
        }
        // A child joins when its last parent goes: its count then reaches exactly zero
        // once, so no node is freed twice, and a freed slot is no longer indexed. A node
        // waiting in the chain has no parent left to lower its count.
        push(first);
        while (pending != nullptr) {
            bdd_node* node = pop();
            bdd_node* then_child = node->then_child();
            bdd_node* else_child = node->else_child();
            forget_support(node);
            std::uint32_t place = nodes_.slot_of(node);
            if (place < scratch_.size()) {
                scratch_[place] = node_scratch{};
            }
            nodes_.destroy(node);
            if (then_child->reference_count == 0 && collectable(then_child)) {
                push(then_child);
            }
            if (else_child != then_child && else_child->reference_count == 0 &&
                collectable(else_child)) {
                push(else_child);
            }
        }
    }
    cache_.clear();
    collection_threshold_ = std::max(smallest_collection_threshold,
                                     nodes_.size() * growth_numerator / growth_denominator);
}

void bddpp_manager::set_cache_enabled(bool enabled) {
    cache_.set_enabled(enabled);
}

void bddpp_manager::forget_support(const bdd_node* node) {
    auto known = supports_.find(node);
    if (known != supports_.end()) {
        support_bytes_ -= support_entry_bytes(known->second);
        supports_.erase(known);
    }
}

std::size_t bddpp_manager::memory_bytes() const {
    std::size_t per_variable = sizeof(std::string) + sizeof(bdd_node*) + 2 * sizeof(int);
    return nodes_.memory_bytes() + cache_.memory_bytes() +
           scratch_.capacity() * sizeof(node_scratch) + support_bytes_ + text_bytes_ +
           static_cast<std::size_t>(capacity_) * per_variable;
}
