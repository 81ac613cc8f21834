// The computed table and the per-call memories change speed only: the same build with
// and without them gives the same functions made of nodes with the same global ids.
#include "bench/queens_builder.h"
#include "bench/trelvane_queens_engine.h"
#include "engine_fixture.h"

#include <list>
#include <map>

namespace {

// Everything observable about a diagram: for each node, in a fixed walk order, its
// global id, variable, else link and the global ids of its children.
std::vector<std::int64_t> shape_of(const bdd& f) {
    std::vector<std::int64_t> shape{f.link()};
    std::map<const bdd_node*, bool> seen;
    std::vector<const bdd_node*> pending{f.node()};
    while (!pending.empty()) {
        const bdd_node* node = pending.back();
        pending.pop_back();
        if (node == nullptr || seen[node]) {
            continue;
        }
        seen[node] = true;
        shape.push_back(f.manager()->global_id_of(node));
        shape.push_back(node->variable_id);
        shape.push_back(node->else_link_type);
        if (node->then_child() != nullptr) {
            shape.push_back(f.manager()->global_id_of(node->then_child()));
            shape.push_back(f.manager()->global_id_of(node->else_child()));
            pending.push_back(node->else_child());
            pending.push_back(node->then_child());
        }
    }
    return shape;
}

struct session {
    std::vector<std::vector<std::int64_t>> shapes;
    std::size_t nodes_before_collection = 0;
    std::size_t nodes_after_collection = 0;
    std::string cover;
};

// A mixed workload: 6 queens, then the rebuilding walks and reductions on it, then a
// collection and more work, so that stale cache entries would show.
session run(bool cached) {
    bddpp_manager manager;
    manager.set_cache_enabled(cached);
    trelvane_queens_engine engine(manager);
    session result;
    bdd queens = build_queens(engine, 6);
    auto square = [&](int i) { return manager.Bdd_var_by_index(i); };
    std::vector<long> shift(36);
    for (int i = 0; i < 36; ++i) {
        shift[i] = (i + 6) % 36;
    }
    bdd rows_moved = manager.Bdd_replace_vars(queens, shift.data());
    bdd composed = manager.Bdd_compose(queens, square(7), manager.Bdd_xor(square(0), square(35)));
    bdd assumption = manager.Bdd_or(manager.Bdd_and(square(0), square(8)), square(14));
    bdd reduced = manager.Bdd_reduce(queens, assumption);
    bdd first_rows = manager.Bdd_keep_first_variables(queens, 18);
    bdd hidden = manager.Bdd_exist(queens, square(20));
    bdd cofactor = manager.Bdd_cube_reduce(queens, manager.Bdd_and(square(1), square(11)));
    for (const bdd& f : {queens, rows_moved, composed, reduced, first_rows, hidden, cofactor}) {
        result.shapes.push_back(shape_of(f));
    }
    result.nodes_before_collection = manager.node_count();
    rows_moved = composed = reduced = bdd();
    manager.Bdd_gc();
    result.nodes_after_collection = manager.node_count();
    bdd again = manager.Bdd_and(manager.Bdd_compose(queens, square(7), square(0)), first_rows);
    result.shapes.push_back(shape_of(again));
    result.shapes.push_back(shape_of(manager.Bdd_or(hidden, cofactor)));
    result.cover = manager.Print_sop_to_String_pref_suff("+", ".", "!", "", first_rows, "", "", 1)
                       .substr(0, 400);
    return result;
}

TEST(ComputedTable, ChangesNoResultAndNoGlobalId) {
    session with_cache = run(true);
    session without_cache = run(false);
    EXPECT_EQ(with_cache.nodes_before_collection, without_cache.nodes_before_collection);
    EXPECT_EQ(with_cache.nodes_after_collection, without_cache.nodes_after_collection);
    EXPECT_LT(with_cache.nodes_after_collection, with_cache.nodes_before_collection);
    ASSERT_EQ(with_cache.shapes.size(), without_cache.shapes.size());
    for (std::size_t i = 0; i < with_cache.shapes.size(); ++i) {
        EXPECT_EQ(with_cache.shapes[i], without_cache.shapes[i]) << "result " << i;
    }
    EXPECT_EQ(with_cache.cover, without_cache.cover);
}

TEST(ComputedTable, SixQueensHasFourSolutions) {
    bddpp_manager manager;
    trelvane_queens_engine engine(manager);
    bdd queens = build_queens(engine, 6);
    std::list<bdd> solutions;
    manager.Bdd_sop(queens, solutions, 0);
    EXPECT_EQ(solutions.size(), 4u);
    for (const bdd& solution : solutions) {
        EXPECT_EQ(manager.set_of_index_depend_on(solution).size(), 36u);
    }
}

} // namespace
