// The one door to the SAT solver: clauses, solving under assumptions, model values and
// failed assumptions. Literals are non-zero integers, negative for a negated variable.
// A solve polls the stop request and throws check_stopped when it was asked to stop.
#pragma once

#include <memory>
#include <optional>
#include <vector>

class sat_solver {
public:
    sat_solver();
    ~sat_solver();
    sat_solver(const sat_solver&) = delete;
    sat_solver& operator=(const sat_solver&) = delete;

    void add_clause(const std::vector<int>& literals);
    void add_clause(std::initializer_list<int> literals);
    // True when the clauses and the assumptions can all hold. Throws check_stopped when a
    // stop request ended the search.
    bool solve(const std::vector<int>& assumptions);
    // The same, giving up once the process has used that much processor time (as
    // processor_seconds() counts it): nothing then, and the solver stays usable.
    std::optional<bool> solve_until(const std::vector<int>& assumptions, double deadline);
    // The same, giving up after that many conflicts: a limit that does not depend on the
    // machine's speed.
    std::optional<bool> solve_within(const std::vector<int>& assumptions, int conflicts);
    // After a satisfiable solve: the literal's value in the model found.
    bool value(int literal);
    // After an unsatisfiable solve: whether the assumption was needed for the refutation.
    bool failed(int assumption);

private:
    struct state;
    std::unique_ptr<state> state_;
};
