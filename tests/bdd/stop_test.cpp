// A stop requested during an operation unwinds from node creation: the aborted operation
// keeps no reference, the next collection frees every node it made, and the manager goes on
// giving right answers.
#include "base/stop_request.h"
#include "engine_fixture.h"

#include <cmath>
#include <map>
#include <utility>

namespace {

// Interrupts the combination of two half-solved eight-queens boards and checks that the manager
// comes out of it undamaged. rows_placed() builds the rules for a range of rows, asking square()
// for the same variable by name over and over, and solutions() counts satisfying assignments. The
// order matters: collect, record node and reference counts, request the stop, catch the exception,
// collect again and compare. Only after the request is cleared are the same operations run to
// their end and checked against the known count of 92.
bdd square(bddpp_manager& manager, int n, int row, int column) {
    return manager.New_var_last("q" + std::to_string(row * n + column));
}

// The queens of rows first to last - 1 of an n-by-n board: one in each of those rows, and
// none of them attacked by a queen anywhere on the board.
bdd rows_placed(bddpp_manager& manager, int n, int first, int last) {
    bdd result = manager.Bdd_one();
    for (int row = first; row < last; ++row) {
        // At least one queen in this row; that there is no second one follows from the attack rule
        // below.
        bdd some = manager.Bdd_zero();
        for (int column = 0; column < n; ++column) {
            some = manager.Bdd_or(some, square(manager, n, row, column));
        }
        result = manager.Bdd_and(result, some);
        for (int column = 0; column < n; ++column) {
            bdd free = manager.Bdd_one();
            // Runs over the whole board, not just the rows from first to last, so each half
            // already excludes attacks on the other and their conjunction is the full problem.
            for (int other_row = 0; other_row < n; ++other_row) {
                for (int other_column = 0; other_column < n; ++other_column) {
                    int rows_apart = other_row - row;
                    int columns_apart = other_column - column;
                    // Equal distances are one diagonal and opposite distances the other: from (0,
                    // 3), the square (2, 1) is 2 rows and -2 columns away and so is attacked.
                    bool attacked = rows_apart == 0 || columns_apart == 0 ||
                                    rows_apart == columns_apart || rows_apart == -columns_apart;
                    // The square itself passes every attack test; without this condition a queen
                    // would forbid her own square and no board could be solved.
                    if (attacked && (rows_apart != 0 || columns_apart != 0)) {
                        free = manager.Bdd_and(
                            free, manager.Bdd_not(square(manager, n, other_row, other_column)));
                    }
                }
            }
            bdd here = square(manager, n, row, column);
            // "A queen here implies the attacked squares are free", written as NOT here OR free.
            result = manager.Bdd_and(result, manager.Bdd_or(manager.Bdd_not(here), free));
        }
    }
    return result;
}

// Assignments of the variables from `level` on that satisfy f.
double solutions(bddpp_manager& manager, const bdd& f, long level,
                 std::map<std::pair<const bdd_node*, int>, double>& known) {
    int variables = manager.nb_vars();
    if (manager.Bdd_is_tautology(f)) {
        // Each variable from level on is free under TRUE: with 3 variables and level 1 that makes
        // 2^2 = 4 assignments.
        return manager.Bdd_is_one_tautologic(f) ? std::ldexp(1.0, variables - level) : 0.0;
    }
    long top = manager.Bdd_if_index(f);
    // The link is part of the key because a function and its negation share one node but have
    // different counts.
    auto key = std::make_pair(static_cast<const bdd_node*>(f.node()), f.link());
    auto found = known.find(key);
    double below = 0;
    if (found != known.end()) {
        below = found->second;
    } else {
        below = solutions(manager, manager.Bdd_then(f), top + 1, known) +
                solutions(manager, manager.Bdd_else(f), top + 1, known);
        // The stored count starts below the top variable, so it holds for whatever level the node
        // is reached from.
        known.emplace(key, below);
    }
    // Each variable skipped between level and top doubles the count. For y over x and y, below is
    // 1 + 0 = 1, top is 1 and level is 0, which gives 2.
    return std::ldexp(below, static_cast<int>(top - level));
}

double solutions(bddpp_manager& manager, const bdd& f) {
    // A new map for each count: the keys are node addresses, and a collection may hand a freed
    // node out again for another function.
    std::map<std::pair<const bdd_node*, int>, double> known;
    return solutions(manager, f, 0, known);
}

TEST(StopRequest, UnwindsFromNodeCreationAndLeavesNothingHeld) {
    constexpr int n = 8;
    bddpp_manager manager;
    bdd top_half = rows_placed(manager, n, 0, n / 2);
    bdd bottom_half = rows_placed(manager, n, n / 2, n);
    // Removes what building the halves left over; otherwise the later collection would free those
    // nodes too and the counts could not match.
    manager.Bdd_gc();
    const std::size_t nodes_before = manager.node_count();
    const int top_references = top_half.node()->reference_count;
    const int bottom_references = bottom_half.node()->reference_count;
    const int constant_references = manager.Bdd_one().node()->reference_count;

    request_stop("stop for the test");
    for (bool disjunction : {false, true}) {
        SCOPED_TRACE(disjunction ? "disjunction" : "conjunction");
        // Stays 0 if nothing is thrown, so the comparison with nodes_before fails as well.
        std::size_t made = 0;
        try {
            // By De Morgan this is the negation of the conjunction, so both passes combine the
            // same halves, once through OR and once through AND. The request stays set, so the
            // second pass is stopped too.
            bdd whole = disjunction ? manager.Bdd_or(manager.Bdd_not(top_half),
                                                     manager.Bdd_not(bottom_half))
                                    : manager.Bdd_and(top_half, bottom_half);
            ADD_FAILURE() << "the operation ran to its end";
        } catch (const check_stopped& stopped) {
            EXPECT_STREQ(stopped.what(), "stop for the test");
            // Read before the collection, while the nodes of the aborted operation still exist.
            made = manager.node_count();
        }
        EXPECT_GT(made, nodes_before) << "the stop came from inside the operation";
        EXPECT_EQ(top_half.node()->reference_count, top_references);
        EXPECT_EQ(bottom_half.node()->reference_count, bottom_references);
        manager.Bdd_gc();
        EXPECT_EQ(manager.node_count(), nodes_before) << "every node it made is freed";
        EXPECT_EQ(manager.Bdd_one().node()->reference_count, constant_references);
    }
    // Has to come before the next operation, which would be stopped as well.
    clear_stop_request();

    bdd whole = manager.Bdd_and(top_half, bottom_half);
    EXPECT_EQ(solutions(manager, whole), 92);
    EXPECT_EQ(manager.Bdd_or(manager.Bdd_not(top_half), manager.Bdd_not(bottom_half)),
              manager.Bdd_not(whole));
    bddpp_manager fresh;
    // Builds all eight rows in one go in a manager that has not seen a stop, as an independent
    // check of the count.
    EXPECT_EQ(solutions(fresh, rows_placed(fresh, n, 0, n)), 92);
}

} // namespace
