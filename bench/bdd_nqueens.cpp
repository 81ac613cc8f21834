// N-queens (N = 6 to 10) built with our engine and with the peer package in the same run:
// processor times (steady on a shared machine, unlike elapsed times), node counts and the
// ratio of our time to the peer's.
#include "bdd/bdd.h"
#include "buddy_queens.h"
#include "queens_builder.h"
#include "trelvane_queens_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {
std::size_t nodes_below(const bdd_node* root) {
    std::unordered_set<const bdd_node*> seen;
    std::vector<const bdd_node*> pending{root};
    while (!pending.empty()) {
        const bdd_node* node = pending.back();
        pending.pop_back();
        if (node->then_child == nullptr || !seen.insert(node).second) {
            continue;
        }
        pending.push_back(node->then_child);
        pending.push_back(node->else_child);
    }
    return seen.size();
}

// Assignments of the variables from `index` on that make the node (read normally) TRUE,
// and those that make it FALSE: counting both keeps complement edges free of subtraction.
struct split_count {
    double when_true;
    double when_false;
};

split_count solutions_below(const bdd_node* node, int index, int variables,
                            std::unordered_map<const bdd_node*, split_count>& done) {
    if (node->then_child == nullptr) {
        return {std::ldexp(1.0, variables - index), 0.0};
    }
    auto known = done.find(node);
    split_count count{};
    if (known != done.end()) {
        count = known->second;
    } else {
        int below = node->variable_index + 1;
        split_count then_side = solutions_below(node->then_child, below, variables, done);
        split_count else_side = solutions_below(node->else_child, below, variables, done);
        if (node->else_link_type < 0) {
            std::swap(else_side.when_true, else_side.when_false);
        }
        count = {then_side.when_true + else_side.when_true,
                 then_side.when_false + else_side.when_false};
        done.emplace(node, count);
    }
    int skipped = node->variable_index - index;
    return {std::ldexp(count.when_true, skipped), std::ldexp(count.when_false, skipped)};
}

queens_figures run_our_queens(int n) {
    queens_figures figures{};
    std::clock_t start = std::clock();
    bddpp_manager manager;
    trelvane_queens_engine engine(manager);
    bdd result = build_queens(engine, n);
    figures.seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    figures.result_nodes = nodes_below(result.node());
    figures.table_nodes = manager.node_count();
    std::unordered_map<const bdd_node*, split_count> done;
    split_count count = solutions_below(result.node(), 0, n * n, done);
    figures.solutions = result.link() > 0 ? count.when_true : count.when_false;
    return figures;
}
} // namespace

int main() {
    std::printf("%3s %12s %12s %12s %12s %12s %12s %10s %7s\n", "N", "ours (cpu s)", "our result",
                "our table", "peer (cpu s)", "peer result", "peer table", "solutions", "ratio");
    for (int n = 6; n <= 10; ++n) {
        // Best of three runs each, alternating, so that a busy moment of the machine
        // weighs on neither side.
        queens_figures ours = run_our_queens(n);
        queens_figures peer = run_peer_queens(n);
        for (int run = 1; run < 3; ++run) {
            ours.seconds = std::min(ours.seconds, run_our_queens(n).seconds);
            peer.seconds = std::min(peer.seconds, run_peer_queens(n).seconds);
        }
        std::printf("%3d %12.3f %12zu %12zu %12.3f %12zu %12zu %10.0f %7.2f%s\n", n, ours.seconds,
                    ours.result_nodes, ours.table_nodes, peer.seconds, peer.result_nodes,
                    peer.table_nodes, ours.solutions, ours.seconds / peer.seconds,
                    ours.solutions == peer.solutions ? "" : "  (solution counts differ!)");
    }
    return 0;
}
