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
        if (node->then_child() == nullptr || !seen.insert(node).second) {
            continue;
        }
        pending.push_back(node->then_child());
        pending.push_back(node->else_child());
    }
    return seen.size();
}

// Assignments of the variables from `index` on that make the node (read normally) TRUE,
// and those that make it FALSE: counting both keeps complement edges free of subtraction.
struct split_count {
    double when_true;
    double when_false;
};

split_count solutions_below(bddpp_manager& manager, const bdd_node* node, int index, int variables,
                            std::unordered_map<const bdd_node*, split_count>& done) {
    if (node->then_child() == nullptr) {
        return {std::ldexp(1.0, variables - index), 0.0};
    }
    int level = manager.variable_index_of(node);
    auto known = done.find(node);
    split_count count{};
    if (known != done.end()) {
        count = known->second;
    } else {
        split_count then_side =
            solutions_below(manager, node->then_child(), level + 1, variables, done);
        split_count else_side =
            solutions_below(manager, node->else_child(), level + 1, variables, done);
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

// Our engine as the checks use it, collecting between operations: whenever its table
// reaches the size the peer is given at its start, or twice what the last collection kept.
// The peer collects on its own when its table is full.
class collecting_queens_engine : public trelvane_queens_engine {
public:
    explicit collecting_queens_engine(bddpp_manager& manager)
        : trelvane_queens_engine(manager), manager_(manager) {}

    bdd conjoin(const bdd& a, const bdd& b) {
        return collected(trelvane_queens_engine::conjoin(a, b));
    }
    bdd disjoin(const bdd& a, const bdd& b) {
        return collected(trelvane_queens_engine::disjoin(a, b));
    }

private:
    bdd collected(bdd result) {
        if (manager_.node_count() >= threshold_) {
            manager_.Bdd_gc();
            threshold_ = std::max(threshold_, 2 * manager_.node_count());
        }
        return result;
    }

    bddpp_manager& manager_;
    std::size_t threshold_ = 1000000;
};

template <class Engine> queens_figures run_our_queens(int n) {
    queens_figures figures{};
    std::clock_t start = std::clock();
    bddpp_manager manager;
    Engine engine(manager);
    bdd result = build_queens(engine, n);
    figures.seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    figures.built_peak_kib = usage.ru_maxrss;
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

// Best of three runs, alternating between the builds, so that a busy moment of the machine
// weighs on none of them.
void best_of_three(int n, measured* runs, queens_figures (*const* builds)(int), int count) {
    for (int again = 0; again < 3; ++again) {
        for (int i = 0; i < count; ++i) {
            measured other = run_apart(builds[i], n);
            if (again == 0) {
                runs[i] = other;
            }
            runs[i].figures.seconds = std::min(runs[i].figures.seconds, other.figures.seconds);
            runs[i].peak_mib = std::min(runs[i].peak_mib, other.peak_mib);
            runs[i].figures.built_peak_kib =
                std::min(runs[i].figures.built_peak_kib, other.figures.built_peak_kib);
        }
    }
}

double mib(std::size_t bytes) {
    return static_cast<double>(bytes) / 1048576.0;
}

double kib_to_mib(long kib) {
    return static_cast<double>(kib) / 1024.0;
}

int main(int argc, char** argv) {
    int first = argc > 1 ? std::atoi(argv[1]) : 8;
    int last = argc > 2 ? std::atoi(argv[2]) : 11;
    std::printf("%3s | %41s | %33s | %45s | %9s %13s\n", "", "ours, engine alone",
                "ours, caller collects", "peer", "", "ratio to peer");
    std::printf("%3s | %7s %9s %5s %4s %6s %6s | %7s %9s %6s %8s | %7s %9s %9s %3s %6s %7s | "
                "%9s %6s %6s\n",
                "N", "cpu s", "table", "MiB", "B/n", "built", "peak", "cpu s", "table", "built",
                "peak", "cpu s", "table", "result", "B", "built", "peak", "solutions", "plain",
                "coll.");
    queens_figures (*const builds[])(int) = {run_our_queens<trelvane_queens_engine>,
                                             run_our_queens<collecting_queens_engine>,
                                             run_peer_queens};
    for (int n = first; n <= last; ++n) {
        measured runs[3];
        best_of_three(n, runs, builds, 3);
        const queens_figures& plain = runs[0].figures;
        const queens_figures& collecting = runs[1].figures;
        const queens_figures& peer = runs[2].figures;
        bool agree = plain.solutions == peer.solutions && collecting.solutions == peer.solutions &&
                     plain.result_nodes + 1 == peer.result_nodes;
        std::printf("%3d | %7.3f %9zu %5.0f %4.0f %6.1f %6.1f | %7.3f %9zu %6.1f %8.1f | %7.3f "
                    "%9zu %9zu %3zu %6.1f %7.1f | %9.0f %6.2f %6.2f%s\n",
                    n, plain.seconds, plain.table_nodes, mib(plain.engine_bytes),
                    static_cast<double>(plain.engine_bytes) /
                        static_cast<double>(plain.table_nodes),
                    kib_to_mib(plain.built_peak_kib), runs[0].peak_mib, collecting.seconds,
                    collecting.table_nodes, kib_to_mib(collecting.built_peak_kib), runs[1].peak_mib,
                    peer.seconds, peer.table_nodes, peer.result_nodes, peer.node_bytes,
                    kib_to_mib(peer.built_peak_kib), runs[2].peak_mib, plain.solutions,
                    plain.seconds / peer.seconds, collecting.seconds / peer.seconds,
                    agree ? "" : "  (results differ!)");
    }
    std::printf(
        "cpu s: processor seconds, best of 3. table: nodes in the table at the end. MiB: every "
        "table of our engine (node pool, node table, computed table, arrays by node). B/n: "
        "those bytes per node of the table. The engine collects on its own when its table has "
        "grown by a fifth; the caller also collects between operations in the second build. "
        "B: bytes of the peer's node record; ours is %zu. "
        "built: peak resident MiB of the process when the build ends; peak: the same at its "
        "end, after counting the result's nodes and solutions (ours counts with hash tables "
        "of its own, the peer with its internal marks). The peer counts its constant node in its "
        "result.\n",
        sizeof(bdd_node));
    return 0;
}
