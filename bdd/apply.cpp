// The three cores that create nodes: conjunction (disjunction is the conjunction of the
// complements), and cofactoring by a cube, given as a diagram or as a literal vector.
#include "bdd/manager.h"

#include "base/process.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <utility>

namespace {
bool precedes(linked_node a, linked_node b) {
    return std::less<const bdd_node*>()(a.node, b.node) || (a.node == b.node && a.link < b.link);
}

linked_node read_through(int link, linked_node value) {
    return {link * value.link, value.node};
}

// Holds the first part of a recursion while the second is computed, so that a collection
// inside that computation keeps it; also when a stop unwinds the recursion.
class held_part {
public:
    explicit held_part(bdd_node* node) : node_(node) { ++node_->reference_count; }
    ~held_part() { --node_->reference_count; }
    held_part(const held_part&) = delete;
    held_part& operator=(const held_part&) = delete;

private:
    bdd_node* node_;
};

// Whether the node table holds `value` as the node of these two parts.
bool is_made_of(linked_node value, linked_node then_part, linked_node else_part) {
    const bdd_node* node = value.node;
    return node->then_child() == then_part.node && node->else_child() == else_part.node &&
           value.link == then_part.link && value.link * node->else_link_type == else_part.link &&
           node->in_table;
}
} // namespace

linked_node bddpp_manager::make_node(int index, linked_node then_part, linked_node else_part,
                                     std::initializer_list<linked_node> operands) {
    if (then_part.node == else_part.node && then_part.link == else_part.link) {
        return then_part;
    }
    // The then edge stays normal: its link moves up to the result.
    if (then_part.node == constant_ && else_part.node == constant_) {
        return {then_part.link, variable_nodes_[id_of_index_[index]]};
    }
    // An operation that leaves an operand unchanged below its top (the conjunction with a
    // function that the operand implies) has that operand for result: it is the node the
    // table would find, and reading it, already at hand, spares the search.
    const linked_node* same =
        std::find_if(operands.begin(), operands.end(), [&](linked_node operand) {
            return is_made_of(operand, then_part, else_part);
        });
    if (same != operands.end()) {
        return *same;
    }
    return {then_part.link,
            find_or_add(index, then_part.link * else_part.link, then_part.node, else_part.node)};
}

// Both operands are read as given; `disjunction` only tells the consistency report to show
// the operation and links that the caller of the disjunction used.
linked_node bddpp_manager::conjoin(linked_node x, linked_node y, bool disjunction) {
    const linked_node zero{-1, constant_};
    if (x.node == constant_) {
        return x.link == 1 ? y : zero;
    }
    if (y.node == constant_) {
        return y.link == 1 ? x : zero;
    }
    if (x.node == y.node) {
        return x.link == y.link ? x : zero;
    }
    // The operation commutes, so both orders share one cache slot.
    linked_node first = x;
    linked_node second = y;
    if (precedes(y, x)) {
        std::swap(first, second);
    }
    // Both operands are read on a miss: their loads start alongside the table's.
    __builtin_prefetch(x.node);
    __builtin_prefetch(y.node);
    linked_node result;
    if (cache_.lookup(cached_op::conjunction, first, second, result)) {
        return result;
    }
    bdd_node* a = x.node;
    bdd_node* b = y.node;
    int ix = level_of(a);
    int iy = level_of(b);
    linked_node then_part;
    linked_node else_part;
    if (ix < iy) {
        then_part = conjoin({x.link, a->then_child()}, y, disjunction);
        held_part hold(then_part.node);
        else_part = conjoin({x.link * a->else_link_type, a->else_child()}, y, disjunction);
    } else if (iy < ix) {
        then_part = conjoin({y.link, b->then_child()}, x, disjunction);
        held_part hold(then_part.node);
        else_part = conjoin({y.link * b->else_link_type, b->else_child()}, x, disjunction);
    } else {
        then_part = conjoin({x.link, a->then_child()}, {y.link, b->then_child()}, disjunction);
        held_part hold(then_part.node);
        else_part = conjoin({x.link * a->else_link_type, a->else_child()},
                            {y.link * b->else_link_type, b->else_child()}, disjunction);
    }
    if (ix < iy) {
        result = make_node(ix, then_part, else_part, {x});
    } else if (iy < ix) {
        result = make_node(iy, then_part, else_part, {y});
    } else {
        result = make_node(ix, then_part, else_part, {x, y});
    }
    if (result.node != constant_ && level_of(result.node) < ix && level_of(result.node) < iy) {
        report_inconsistent_result(disjunction, level_of(result.node), x, y, result);
    }
    cache_.store(cached_op::conjunction, first, second, result);
    return result;
}

void bddpp_manager::report_inconsistent_result(bool disjunction, int result_index, linked_node x,
                                               linked_node y, linked_node result) {
    // A disjunction runs as the conjunction of complements: show its own links.
    int shown = disjunction ? -1 : 1;
    std::cerr << "INTERNAL ERROR in " << (disjunction ? "Bdd_or" : "Bdd_and")
              << "(): result has an index (" << result_index << ") less than the operands ("
              << level_of(x.node) << ") and (" << level_of(y.node) << ")!\n\n\n";
    Bdd_global_clear_marks();
    long next = Bdd_incremental_id(x.node, 0);
    next = Bdd_incremental_id(y.node, next);
    Bdd_incremental_id(result.node, next);
    Bdd_clear_marks(x.node);
    Bdd_clear_marks(y.node);
    Bdd_clear_marks(result.node);
    const std::pair<const char*, linked_node> shown_diagrams[] = {
        {"x= ", x}, {"y=", y}, {"result=", result}};
    for (const auto& [title, diagram] : shown_diagrams) {
        std::cerr << title << (diagram.link * shown == -1 ? "NOT" : "") << std::endl;
        dump_node(std::cerr, diagram.node, 5);
    }
    end_process(1);
}

bdd_node* bddpp_manager::Bdd_and(int a, bdd_node* x, int b, bdd_node* y, int& out) {
    if (x == nullptr || y == nullptr) {
        std::cerr << "ERROR: call bddpp_manager::Bdd_and() with null reference\n"
                  << "Bdd_and(" << static_cast<const void*>(x) << "," << static_cast<const void*>(y)
                  << ")\n";
        end_process(1);
    }
    linked_node result = conjoin({a, x}, {b, y}, false);
    out = result.link;
    return result.node;
}

bdd_node* bddpp_manager::Bdd_or(int a, bdd_node* x, int b, bdd_node* y, int& out) {
    if (x == nullptr || y == nullptr) {
        std::cerr << "ERROR: call bddpp_manager::Bdd_or() with null reference\n";
        end_process(1);
    }
    linked_node result = conjoin({-a, x}, {-b, y}, true);
    out = -result.link;
    return result.node;
}

bdd bddpp_manager::Bdd_and(const bdd& f, const bdd& g) {
    collect_when_due();
    int out = 1;
    collecting_core collecting(*this);
    bdd_node* node = Bdd_and(f.link(), f.node(), g.link(), g.node(), out);
    return bdd(this, out, node);
}

bdd bddpp_manager::Bdd_or(const bdd& f, const bdd& g) {
    collect_when_due();
    int out = 1;
    collecting_core collecting(*this);
    bdd_node* node = Bdd_or(f.link(), f.node(), g.link(), g.node(), out);
    return bdd(this, out, node);
}

namespace {
// The literal that a cube diagram gives at its top node, and the rest of the cube; this
// is the path that Bdd_to_literals reads.
struct cube_step {
    int value;
    linked_node rest;
};

cube_step first_literal(linked_node cube, bdd_node* constant) {
    bdd_node* node = cube.node;
    if (node->then_child() == constant && node->else_child() == constant) {
        return {cube.link == 1 ? 1 : 0, {1, constant}};
    }
    if (node->then_child() == constant) {
        return {0, {cube.link * node->else_link_type, node->else_child()}};
    }
    return {1, {cube.link, node->then_child()}};
}
} // namespace

// f is read normally; the result for an inverted f is the same node inverted.
linked_node bddpp_manager::cofactor_by_cube(bdd_node* f, linked_node k) {
    if (f == constant_) {
        return {1, f};
    }
    int index = level_of(f);
    while (k.node != constant_ && level_of(k.node) < index) {
        k = first_literal(k, constant_).rest;
    }
    if (k.node == constant_) {
        return {1, f};
    }
    linked_node result;
    if (cache_.lookup(cached_op::cube_cofactor, {1, f}, k, result)) {
        return result;
    }
    if (level_of(k.node) == index) {
        cube_step step = first_literal(k, constant_);
        result = step.value == 1 ? cofactor_by_cube(f->then_child(), step.rest)
                                 : read_through(f->else_link_type,
                                                cofactor_by_cube(f->else_child(), step.rest));
    } else {
        linked_node then_part = cofactor_by_cube(f->then_child(), k);
        held_part hold(then_part.node);
        linked_node else_part =
            read_through(f->else_link_type, cofactor_by_cube(f->else_child(), k));
        result = make_node(index, then_part, else_part, {{1, f}});
    }
    cache_.store(cached_op::cube_cofactor, {1, f}, k, result);
    return result;
}

bdd_node* bddpp_manager::Bdd_cube_reduce(int f_link, bdd_node* f, int k_link, bdd_node* k,
                                         int& out) {
    if (f == nullptr) {
        std::cerr << "Error in Bdd_cube_reduce(): bdd has a Null pointer!\n";
        end_process(1);
    }
    out = f_link;
    if (f == constant_) {
        return f;
    }
    if (k == nullptr) {
        std::cerr << "Error in Bdd_cube_reduce(): assertion has a Null pointer!\n";
        end_process(1);
    }
    if (k == constant_) {
        return f;
    }
    linked_node result = cofactor_by_cube(f, {k_link, k});
    out = f_link * result.link;
    return result.node;
}

bdd bddpp_manager::Bdd_cube_reduce(const bdd& f, const bdd& k) {
    collect_when_due();
    int out = 1;
    collecting_core collecting(*this);
    bdd_node* node = Bdd_cube_reduce(f.link(), f.node(), k.link(), k.node(), out);
    return bdd(this, out, node);
}

linked_node bddpp_manager::cofactor_by_vector(bdd_node* f, const int* vector,
                                              std::unordered_map<bdd_node*, linked_node>& done) {
    if (f == constant_) {
        return {1, f};
    }
    auto known = done.find(f);
    if (known != done.end() && cache_enabled()) {
        return known->second;
    }
    int index = level_of(f);
    int entry = vector[index];
    linked_node result;
    if (entry == 1) {
        result = cofactor_by_vector(f->then_child(), vector, done);
    } else if (entry != 2) {
        result = read_through(f->else_link_type, cofactor_by_vector(f->else_child(), vector, done));
    } else {
        linked_node then_part = cofactor_by_vector(f->then_child(), vector, done);
        linked_node else_part =
            read_through(f->else_link_type, cofactor_by_vector(f->else_child(), vector, done));
        result = make_node(index, then_part, else_part, {{1, f}});
    }
    done.emplace(f, result);
    return result;
}

bdd_node* bddpp_manager::Bdd_cube_reduce(int link, bdd_node* node, const int* vector, int& out) {
    std::unordered_map<bdd_node*, linked_node> done;
    linked_node result = cofactor_by_vector(node, vector, done);
    out = link * result.link;
    return result.node;
}
