/* The peer's side of the N-queens benchmark: the same constraints, in the same order, as
   build_queens in queens_builder.h. */
#include "buddy_queens.h"

#include <bdd.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

/* Builds the n-queens function in one BuDDy session and fills a struct with its time, memory and
   node counts. run_peer_queens opens the package, calls build, reads the figures and only then
   closes the package, since a BDD handle means nothing after bdd_done. Within build, an
   intermediate BDD that must outlive another operation holds a reference, which combine moves from
   the old value to the new one. */
static void quiet_collection(int pre, bddGbcStat* stat) {
    (void)pre;
    (void)stat;
}

/* Replaces *kept by *kept op other, moving the reference. */
static void combine(BDD* kept, BDD other, int op) {
    /* The result is referenced before the old value is released, because a collection in a later
       operation may reclaim nodes that nothing references. The reference on other stays with the
       caller, which is why build releases some, free_square and constraint itself. */
    BDD result = bdd_addref(bdd_apply(*kept, other, op));
    bdd_delref(*kept);
    *kept = result;
}

static BDD build(int n) {
    BDD result = bdd_addref(bddtrue);
    for (int row = 0; row < n; ++row) {
        BDD some = bdd_addref(bddfalse);
        for (int column = 0; column < n; ++column) {
            combine(&some, bdd_ithvar(row * n + column), bddop_or);
        }
        combine(&result, some, bddop_and);
        bdd_delref(some);
    }
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            BDD free_square = bdd_addref(bddtrue);
            for (int other_row = 0; other_row < n; ++other_row) {
                for (int other_column = 0; other_column < n; ++other_column) {
                    /* With n = 4, from row 0, column 1 to row 2, column 3 both gaps are 2: the
                       square lies on a diagonal, so variable 2 * 4 + 3 = 11 must be false. */
                    int row_gap = other_row - row;
                    int column_gap = other_column - column;
                    int same_square = row_gap == 0 && column_gap == 0;
                    int attacked = row_gap == 0 || column_gap == 0 || row_gap == column_gap ||
                                   row_gap == -column_gap;
                    if (attacked && !same_square) {
                        combine(&free_square, bdd_nithvar(other_row * n + other_column), bddop_and);
                    }
                }
            }
            BDD constraint = bdd_addref(bdd_nithvar(row * n + column));
            combine(&constraint, free_square, bddop_or);
            bdd_delref(free_square);
            combine(&result, constraint, bddop_and);
            bdd_delref(constraint);
        }
    }
    return result;
}

struct queens_figures run_peer_queens(int n) {
    struct queens_figures figures;
    /* The measured time covers the creation of the package's tables as well as the build. */
    clock_t start = clock();
    bdd_init(1000000, 100000);
    bdd_gbc_hook(quiet_collection);
    bdd_setvarnum(n * n);
    BDD result = build(n);
    figures.seconds = (double)(clock() - start) / CLOCKS_PER_SEC;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    figures.built_peak_kib = usage.ru_maxrss;
    figures.result_nodes = (size_t)bdd_nodecount(result);
    figures.table_nodes = (size_t)bdd_getnodenum();
    /* The peer's node record: a packed reference count and level, both children, and its
       hash bucket and chain link, five 32-bit words. */
    figures.node_bytes = 20;
    figures.solutions = bdd_satcount(result);
    bdd_delref(result);
    bdd_done();
    return figures;
}
