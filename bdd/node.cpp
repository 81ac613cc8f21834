// Construction and destruction of nodes, and the 64-bit key shown in diagnostics.
#include "bdd/node.h"

// Building a node turns its child pointers into distances from its own address, destroying it
// follows them back to drop the children's counts, and the signature packs ids for display.
static_assert(sizeof(bdd_node) == 16, "four 32-bit words a node");

// Distances are measured from this object's address, so a node must be built in its final pool
// slot: its bytes moved elsewhere would name other children.
bdd_node::bdd_node(long variable, int references, int else_link, bdd_node* then_node,
                   bdd_node* else_node)
    : then_distance(distance_to(then_node)), else_distance(distance_to(else_node)),
      variable_id(static_cast<int>(variable)), else_link_type(else_link), in_table(false),
      reference_count(references) {}

bdd_node::~bdd_node() {
    if (variable_id >= 0) {
        if (bdd_node* child = then_child()) {
            // A node that is both children loses two counts, matching the two that find_or_add
            // adds.
            --child->reference_count;
        }
        if (bdd_node* child = else_child()) {
            --child->reference_count;
        }
    }
}

namespace {
// Global ids enter the key as sign-extended 32-bit values.
std::uint64_t key_part(std::int64_t global_id) {
    auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(global_id));
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(low));
}
} // namespace

std::int64_t bdd_node_signature(long variable, int else_link_type, std::int64_t then_global_id,
                                std::int64_t else_global_id) {
    if (variable == -1 || variable == -3) {
        return variable;
    }
    std::uint64_t key = static_cast<std::uint64_t>(variable) << 41;
    key |= key_part(then_global_id) << 21;
    // An else id of 2^20 reaches bit 21: with then id 0 it gives the same key as then id 1 with
    // else id 0.
    key |= key_part(else_global_id) << 1;
    key |= else_link_type == 1 ? 1u : 0u;
    return static_cast<std::int64_t>(key);
}
