// N-queens (N = 8 to 11) built with our engine and with the peer package in the same run:
// processor times (steady on a shared machine, unlike elapsed times), node counts, bytes
// per node, peak resident memory and the ratio of our time to the peer's. Every build runs
// in a child process of its own, so that the peak resident memory is that build's alone.
//
//   bdd_nqueens [FIRST [LAST]]
#include "bdd/bdd.h"
#include "buddy_queens.h"
#include "queens_builder.h"
#include "trelvane_queens_engine.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

split_count solutions_below(bddpp_manager& manager, const bdd_node* node, int index,
                            int variables,
                            std::unordered_map<const bdd_node*, split_count>& done) {
    if (node->then_child == nullptr) {
        return {std::ldexp(1.0, variables - index), 0.0};
    }
    int level = manager.variable_index_of(node);
    auto known = done.find(node);
    split_count count{};
    if (known != done.end()) {
        count = known->second;
    } else {
        split_count then_side =
            solutions_below(manager, node->then_child, level + 1, variables, done);
        split_count else_side =
            solutions_below(manager, node->else_child, level + 1, variables, done);
        if (node->else_link_type < 0) {
            std::swap(else_side.when_true, else_side.when_false);
        }
        count = {then_side.when_true + else_side.when_true,
                 then_side.when_false + else_side.when_false};
        done.emplace(node, count);
    }
    int skipped = level - index;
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
    figures.node_bytes = sizeof(bdd_node);
    figures.engine_bytes = manager.memory_bytes();
    std::unordered_map<const bdd_node*, split_count> done;
    split_count count = solutions_below(manager, result.node(), 0, n * n, done);
    figures.solutions = result.link() > 0 ? count.when_true : count.when_false;
    return figures;
}

struct measured {
    queens_figures figures;
    double peak_mib;
};

// One build in a child process: its figures come back through a pipe, its peak resident
// memory from the kernel's account of the child.
measured run_apart(queens_figures (*run)(int), int n) {
    int ends[2];
    if (pipe(ends) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        queens_figures figures = run(n);
        ssize_t written = write(ends[1], &figures, sizeof figures);
        _exit(written == static_cast<ssize_t>(sizeof figures) ? 0 : 1);
    }
    close(ends[1]);
    measured result{};
    ssize_t got = read(ends[0], &result.figures, sizeof result.figures);
    close(ends[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (got != static_cast<ssize_t>(sizeof result.figures) || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the build of %d queens failed\n", n);
        std::exit(1);
    }
    result.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

} // namespace

int main(int argc, char** argv) {
    int first = argc > 1 ? std::atoi(argv[1]) : 8;
    int last = argc > 2 ? std::atoi(argv[2]) : 11;
    std::printf("%3s %10s %8s %9s %6s %9s %8s | %10s %8s %9s %6s %9s %8s | %10s %6s\n", "N",
                "ours cpu s", "result", "table", "B/node", "MiB", "peak MiB", "peer cpu s",
                "result", "table", "B/node", "MiB", "peak MiB", "solutions", "ratio");
    for (int n = first; n <= last; ++n) {
        // Best of three runs each, alternating, so that a busy moment of the machine weighs
        // on neither side.
        measured ours = run_apart(run_our_queens, n);
        measured peer = run_apart(run_peer_queens, n);
        for (int again = 1; again < 3; ++again) {
            measured other_ours = run_apart(run_our_queens, n);
            measured other_peer = run_apart(run_peer_queens, n);
            ours.figures.seconds = std::min(ours.figures.seconds, other_ours.figures.seconds);
            ours.peak_mib = std::min(ours.peak_mib, other_ours.peak_mib);
            peer.figures.seconds = std::min(peer.figures.seconds, other_peer.figures.seconds);
            peer.peak_mib = std::min(peer.peak_mib, other_peer.peak_mib);
        }
        const queens_figures& a = ours.figures;
        const queens_figures& b = peer.figures;
        auto mib = [](std::size_t bytes) { return static_cast<double>(bytes) / 1048576.0; };
        std::printf("%3d %10.3f %8zu %9zu %6zu %9.1f %8.1f | %10.3f %8zu %9zu %6zu %9.1f %8.1f | "
                    "%10.0f %6.2f%s\n",
                    n, a.seconds, a.result_nodes, a.table_nodes, a.node_bytes,
                    mib(a.engine_bytes), ours.peak_mib, b.seconds, b.result_nodes, b.table_nodes,
                    b.node_bytes, mib(b.engine_bytes), peer.peak_mib, a.solutions,
                    a.seconds / b.seconds,
                    a.solutions == b.solutions ? "" : "  (solution counts differ!)");
    }
    std::printf("B/node: bytes of one node record. MiB: ours, every table of the engine (nodes, "
                "node table, computed table, side arrays); the peer, its node array only.\n");
    return 0;
}
