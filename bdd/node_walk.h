// A walk that meets every node below a root once, whatever the number of paths to it,
// using the manager's visit stamps (the printers' marks stay untouched).
#pragma once

#include "bdd/node.h"

#include <vector>

// Calls visit(node) once per node reachable from root; when visit returns true the walk
// goes on into that node's children. stamp_of(node) is the node's stamp, and `stamp`
// must be fresh for this walk.
template <class Stamp, class Visit>
void visit_once_below(bdd_node* root, unsigned stamp, Stamp stamp_of, Visit visit) {
    std::vector<bdd_node*> pending{root};
    stamp_of(root) = stamp;
    while (!pending.empty()) {
        bdd_node* current = pending.back();
        pending.pop_back();
        if (!visit(current)) {
            continue;
        }
        for (bdd_node* child : {current->then_child(), current->else_child()}) {
            if (child != nullptr && stamp_of(child) != stamp) {
                stamp_of(child) = stamp;
                pending.push_back(child);
            }
        }
    }
}
