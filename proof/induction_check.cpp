// The base case on one unrolling from the initial states, the step on another from any
// state; each step's equations are encoded in the cone of the output and the constraints.
#include "proof/induction_check.h"

#include <string>
#include <vector>

#include "automaton/automaton.h"
#include "bdd/bdd.h"
#include "proof/equation_encoding.h"
#include "proof/internal_error.h"
#include "proof/sat_solver.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    throw proof_internal_error("the k-inductive proof does not check: " + why);
}

// Steps of the model on one solver, added one at a time with their constraints held.
class checked_run {
public:
    checked_run(b_automaton& automaton, int output)
        : encoding_(automaton, solver_),
          output_variable_(2L * automaton.nb_state_vars() + automaton.nb_inputs() + output),
          constraints_(automaton.constraint_variables()) {
        // No output is looked at during reset: the signal that reset is over joins it.
        if (automaton.reset().steps > 0) {
            after_reset_ = automaton.reset().done_variable;
            constraints_.push_back(after_reset_);
        }
    }

    sat_solver& solver() { return solver_; }
    equation_encoding& encoding() { return encoding_; }

    // Encodes step t (the steps before it first), with its constraints held; the literals
    // that together say the output has the value at that step, after reset.
    std::vector<int> add_step(int t, bool value) {
        std::vector<long> roots{output_variable_};
        roots.insert(roots.end(), constraints_.begin(), constraints_.end());
        encoding_.encode_cone(roots, t);
        for (long constraint : constraints_) {
            if (constraint != after_reset_) {
                solver_.add_clause({encoding_.variable(constraint, t)});
            }
        }
        const int x = encoding_.variable(output_variable_, t);
        std::vector<int> given{value ? x : -x};
        if (after_reset_ >= 0) {
            given.push_back(encoding_.variable(after_reset_, t));
        }
        return given;
    }

    // The registers the output and the constraints depend on.
    std::vector<long> cone() {
        std::vector<long> roots{output_variable_};
        roots.insert(roots.end(), constraints_.begin(), constraints_.end());
        return encoding_.register_cone(roots);
    }

private:
    sat_solver solver_;
    equation_encoding encoding_;
    long output_variable_;
    std::vector<long> constraints_; // with the end of reset, which is not held
    long after_reset_ = -1;
};

// The clause that one of the literals is false.
std::vector<int> negated(const std::vector<int>& literals) {
    std::vector<int> clause;
    for (int x : literals) {
        clause.push_back(-x);
    }
    return clause;
}

void check_base(b_automaton& automaton, int depth, int output, bool value) {
    checked_run run(automaton, output);
    std::vector<int> initial(automaton.manager_associe()->nb_vars(), 2);
    automaton.etat_init(initial.data());
    for (long r = 0; r < automaton.nb_state_vars(); ++r) {
        if (initial[static_cast<std::size_t>(r)] != 2) {
            const int x = run.encoding().variable(r);
            run.solver().add_clause({initial[static_cast<std::size_t>(r)] == 1 ? x : -x});
        }
    }
    // A run of t + 1 steps needs the constraints of its own steps only.
    for (int t = 0; t <= depth; ++t) {
        if (run.solver().solve(run.add_step(t, value))) {
            fail("a run of " + std::to_string(t + 1) + " steps gives it");
        }
    }
}

// The clauses over the registers at step t.
void hold_at(checked_run& run, const std::vector<invariant_clause>& facts, int t) {
    for (const invariant_clause& clause : facts) {
        std::vector<int> literals;
        std::vector<long> registers;
        for (const register_literal& literal : clause) {
            registers.push_back(literal.register_number);
        }
        run.encoding().encode_cone(registers, t);
        for (const register_literal& literal : clause) {
            const int x = run.encoding().variable(literal.register_number, t);
            literals.push_back(literal.value ? x : -x);
        }
        run.solver().add_clause(literals);
    }
}

void check_step(b_automaton& automaton, int depth, int output, bool value,
                const std::vector<invariant_clause>& facts, const std::vector<long>* compared) {
    checked_run run(automaton, output);
    const std::vector<long> cone = compared != nullptr ? *compared : run.cone();
    std::vector<int> last;
    for (int t = 0; t <= depth; ++t) {
        last = run.add_step(t, value);
        run.encoding().encode_cone(cone, t);
        hold_at(run, facts, t);
        if (t < depth) {
            run.solver().add_clause(negated(last));
        }
        for (int earlier = 0; earlier < t; ++earlier) {
            std::vector<int> some_difference;
            for (long r : cone) {
                const int x = run.encoding().variable(r, earlier);
                const int y = run.encoding().variable(r, t);
                const int differs = run.encoding().fresh_variable();
                run.solver().add_clause({-differs, x, y});
                run.solver().add_clause({-differs, -x, -y});
                some_difference.push_back(differs);
            }
            run.solver().add_clause(some_difference);
        }
    }
    if (run.solver().solve(last)) {
        fail("a run of " + std::to_string(depth + 1) +
             " distinct states gives it at its last step only");
    }
}

} // namespace

void check_k_induction(b_automaton& automaton, int depth, int output, bool value) {
    if (depth < 0 || output < 0 || output >= automaton.nb_outputs()) {
        fail("it is about an output the model does not have");
    }
    check_base(automaton, depth, output, value);
    check_step(automaton, depth, output, value, {}, nullptr);
}

void check_k_induction(b_automaton& automaton, int depth, int output, bool value,
                       const std::vector<invariant_clause>& facts,
                       const std::vector<long>& compared) {
    if (depth < 0 || output < 0 || output >= automaton.nb_outputs()) {
        fail("it is about an output the model does not have");
    }
    check_inductive(automaton, facts);
    check_base(automaton, depth, output, value);
    check_step(automaton, depth, output, value, facts, &compared);
}
