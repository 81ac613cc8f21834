// Invariant check on a fresh solver, over the model's own equations (proof/equation_encoding.h)
// in the cone of the output and of the registers the invariant names.
#include "proof/certificate.h"

#include <string>

#include "automaton/automaton.h"
#include "bdd/bdd.h"
#include "proof/equation_encoding.h"
#include "proof/internal_error.h"
#include "proof/sat_solver.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    throw proof_internal_error("the invariant does not check: " + why);
}

std::string clause_text(const b_automaton& automaton, const invariant_clause& clause) {
    std::string text;
    for (const register_literal& literal : clause) {
        text += (text.empty() ? "" : " + ") + std::string(literal.value ? "" : "!") +
                automaton.manager_associe()->Name_var_by_index(literal.register_number);
    }
    return text;
}

// The clauses on a fresh solver, with the transition logic they need: checks that the
// initial states satisfy them and that every transition keeps them; the roots' logic is
// encoded too, for what the caller asks next.
class clause_check {
public:
    clause_check(b_automaton& automaton, const std::vector<invariant_clause>& invariant,
                 std::vector<long> roots)
        : automaton_(automaton), invariant_(invariant), encoding_(automaton, solver_) {
        const int registers = automaton.nb_state_vars();
        std::vector<int> initial(automaton.manager_associe()->nb_vars(), 2);
        automaton.etat_init(initial.data());
        for (const invariant_clause& clause : invariant) {
            bool holds = false;
            for (const register_literal& literal : clause) {
                if (literal.register_number < 0 || literal.register_number >= registers) {
                    fail("a clause names a register the model does not have");
                }
                // A register that starts free takes both values in the initial states: only
                // the other registers' literals hold in all of them.
                const int start = initial[literal.register_number];
                holds = holds || (start != 2 && (start == 1) == literal.value);
            }
            if (!holds) {
                fail("the initial state does not satisfy " + clause_text(automaton, clause));
            }
        }
        // The transitions that count are those on which the constraints hold.
        for (long variable : automaton.constraint_variables()) {
            solver_.add_clause({encoding_.variable(variable)});
            roots.push_back(variable);
        }
        for (const invariant_clause& clause : invariant) {
            std::vector<int> literals;
            for (const register_literal& literal : clause) {
                const int x = encoding_.variable(literal.register_number);
                literals.push_back(literal.value ? x : -x);
                roots.push_back(registers + literal.register_number);
            }
            solver_.add_clause(literals);
        }
        encoding_.encode_cone(roots);
    }

    void check_transitions() {
        const int registers = automaton_.nb_state_vars();
        for (const invariant_clause& clause : invariant_) {
            std::vector<int> violated;
            for (const register_literal& literal : clause) {
                const int x = encoding_.variable(registers + literal.register_number);
                violated.push_back(literal.value ? -x : x);
            }
            if (solver_.solve(violated)) {
                fail("a transition leaves " + clause_text(automaton_, clause));
            }
        }
    }

    sat_solver& solver() { return solver_; }
    equation_encoding& encoding() { return encoding_; }

private:
    b_automaton& automaton_;
    const std::vector<invariant_clause>& invariant_;
    sat_solver solver_;
    equation_encoding encoding_;
};

} // namespace

void check_inductive(b_automaton& automaton, const std::vector<invariant_clause>& clauses) {
    clause_check(automaton, clauses, {}).check_transitions();
}

void check_invariant(b_automaton& automaton, const std::vector<invariant_clause>& invariant,
                     int output, bool value) {
    if (output < 0 || output >= automaton.nb_outputs()) {
        fail("it is about an output the model does not have");
    }
    const long output_variable = 2L * automaton.nb_state_vars() + automaton.nb_inputs() + output;
    std::vector<long> roots{output_variable};
    const long after_reset = automaton.reset().done_variable;
    if (automaton.reset().steps > 0) {
        roots.push_back(after_reset);
    }
    clause_check check(automaton, invariant, roots);
    check.check_transitions();
    // No output is looked at during reset.
    const int x = check.encoding().variable(output_variable);
    std::vector<int> bad{value ? x : -x};
    if (automaton.reset().steps > 0) {
        bad.push_back(check.encoding().variable(after_reset));
    }
    if (check.solver().solve(bad)) {
        fail("a state that satisfies it gives output " + automaton.nom_output(output) +
             " the value " + (value ? "1" : "0"));
    }
}
