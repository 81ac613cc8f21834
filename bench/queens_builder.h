// The N-queens constraint (one variable per square, row-major), written once for any
// engine: the benchmark builds it with ours and with a peer, the tests with ours alone.
#pragma once

#include <vector>

// Engine provides: using function; function variable(int square); one(); zero();
// conjoin(a, b); disjoin(a, b); negate(a). The result is TRUE exactly on the placements
// of n queens, one per row, that do not attack each other.
template <class Engine> typename Engine::function build_queens(Engine& engine, int n) {
    using function = typename Engine::function;
    std::vector<function> square;
    for (int i = 0; i < n * n; ++i) {
        square.push_back(engine.variable(i));
    }
    function result = engine.one();
    for (int row = 0; row < n; ++row) {
        function some = engine.zero();
        for (int column = 0; column < n; ++column) {
            some = engine.disjoin(some, square[row * n + column]);
        }
        result = engine.conjoin(result, some);
    }
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            function free = engine.one();
            for (int other_row = 0; other_row < n; ++other_row) {
                for (int other_column = 0; other_column < n; ++other_column) {
                    int row_gap = other_row - row;
                    int column_gap = other_column - column;
                    bool same_square = row_gap == 0 && column_gap == 0;
                    bool attacked = row_gap == 0 || column_gap == 0 || row_gap == column_gap ||
                                    row_gap == -column_gap;
                    if (attacked && !same_square) {
                        function other = engine.negate(square[other_row * n + other_column]);
                        free = engine.conjoin(free, other);
                    }
                }
            }
            function constraint = engine.disjoin(engine.negate(square[row * n + column]), free);
            result = engine.conjoin(result, constraint);
        }
    }
    return result;
}
