// Collection by the engine itself, between and inside operations on handles: whatever a
// recursion still holds survives, and the functions built are the same.
#include "bench/queens_builder.h"
#include "bench/trelvane_queens_engine.h"
#include "engine_fixture.h"

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {

// Assignments of the variables from `level` on that make the node, read normally, true and
// false: counting both spares the subtractions of complement edges, which doubles of 2^81
// would not survive.
struct split_count {
    double when_true;
    double when_false;
};

split_count solutions_below(bddpp_manager& manager, const bdd_node* node, int level, int variables,
                            std::unordered_map<const bdd_node*, split_count>& done) {
    if (node->then_child() == nullptr) {
        return {std::ldexp(1.0, variables - level), 0.0};
    }
    const int top = static_cast<int>(manager.variable_index_of(node));
    auto known = done.find(node);
    split_count count{};
    if (known != done.end()) {
        count = known->second;
    } else {
        const split_count then_side =
            solutions_below(manager, node->then_child(), top + 1, variables, done);
        split_count else_side =
            solutions_below(manager, node->else_child(), top + 1, variables, done);
        if (node->else_link_type < 0) {
            std::swap(else_side.when_true, else_side.when_false);
        }
        count = {then_side.when_true + else_side.when_true,
                 then_side.when_false + else_side.when_false};
        done.emplace(node, count);
    }
    return {std::ldexp(count.when_true, top - level), std::ldexp(count.when_false, top - level)};
}

double solutions(bddpp_manager& manager, const bdd& f, int variables) {
    std::unordered_map<const bdd_node*, split_count> done;
    const split_count count = solutions_below(manager, f.node(), 0, variables, done);
    return f.link() > 0 ? count.when_true : count.when_false;
}

TEST(Collection, InsideOperationsKeepsWhatTheRecursionHolds) {
    // 9 queens makes over 200,000 nodes, most of them inside single conjunctions: the
    // table is collected several times, inside operations too, without a call from here.
    bddpp_manager manager;
    trelvane_queens_engine engine(manager);
    const bdd queens = build_queens(engine, 9);
    EXPECT_LT(static_cast<std::int64_t>(manager.node_count()),
              manager.global_id_of(queens.node()) / 2)
        << "the engine collected on its own";
    EXPECT_EQ(solutions(manager, queens, 81), 352.0);
    // Collected or not, equal functions are one node: rebuilding finds the same one.
    EXPECT_EQ(build_queens(engine, 9), queens);
}

// The address sanitizer's shadow memory alone exceeds any address-space limit, so its build
// has no such test.
#ifndef __SANITIZE_ADDRESS__
// Under an address-space limit of 1 GiB, two managers, an 8-queens build and 256 MiB taken
// from the heap: exit status 0 when the build counts its 92 solutions.
[[noreturn]] void build_under_one_gib() {
    constexpr rlim_t limit = rlim_t{1} << 30;
    const rlimit address_space{limit, limit};
    if (setrlimit(RLIMIT_AS, &address_space) != 0) {
        std::exit(2);
    }
    bddpp_manager first;
    bddpp_manager second;
    trelvane_queens_engine engine(second);
    const bool right = solutions(second, build_queens(engine, 8), 64) == 92.0;
    // The rest of the process keeps a fair part of the limit.
    const auto heap = std::make_unique<char[]>(std::size_t{256} << 20);
    std::exit(right && first.node_count() == 0 && heap ? 0 : 3);
}

TEST(Collection, WorksUnderAnAddressSpaceLimit) {
    // `ulimit -v 1G`: the pool reserves in proportion to the limit, leaving room for the
    // heap and the other tables, and several managers fit side by side.
    EXPECT_EXIT(build_under_one_gib(), testing::ExitedWithCode(0), "");
}
#endif

} // namespace
