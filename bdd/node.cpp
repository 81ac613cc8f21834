// Construction and destruction of nodes, and the 64-bit key shown in diagnostics.
#include "bdd/node.h"

#include "bdd/manager.h"

bdd_node::bdd_node(bddpp_manager* owner, std::int64_t global, long variable, int references,
                   int else_link, bdd_node* then_node, bdd_node* else_node)
    : then_child(then_node), else_child(else_node), next_in_bucket(nullptr), manager(owner),
      global_id(global), variable_id(static_cast<int>(variable)), variable_index(-1),
      reference_count(references), incremental_id(0), visit_stamp(0),
      else_link_type(static_cast<signed char>(else_link)), mark(0) {
    if (variable >= 0 && owner != nullptr) {
        variable_index = owner->index_of_id_[variable];
        owner->Map_integrate(this);
    }
}

std::int64_t bdd_node::signature() const {
    if (variable_id < 0) {
        return -1;
    }
    return bdd_node_signature(variable_id, else_link_type, then_child, else_child);
}

bdd_node::~bdd_node() {
    if (variable_id >= 0) {
        if (then_child != nullptr) {
            --then_child->reference_count;
        }
        if (else_child != nullptr) {
            --else_child->reference_count;
        }
    }
}

namespace {
// Global ids enter the key as sign-extended 32-bit values.
std::uint64_t key_part(const bdd_node* node) {
    if (node == nullptr) {
        return 0;
    }
    auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(node->global_id));
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(low));
}
} // namespace

std::int64_t bdd_node_signature(long variable, int else_link_type, const bdd_node* then_child,
                                const bdd_node* else_child) {
    if (variable == -1 || variable == -3) {
        return variable;
    }
    std::uint64_t key = static_cast<std::uint64_t>(variable) << 41;
    key |= key_part(then_child) << 21;
    key |= key_part(else_child) << 1;
    key |= else_link_type == 1 ? 1u : 0u;
    return static_cast<std::int64_t>(key);
}
