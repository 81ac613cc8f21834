// Invariant check on a fresh solver. The model's equations are encoded straight from their
// decision diagrams (one choice per diagram node), independently of the graph the proof
// was found on, over the cone of the output and of the registers the invariant names.
#include "proof/certificate.h"

#include <set>
#include <string>
#include <unordered_map>

#include "automaton/automaton.h"
#include "base/stop_request.h"
#include "bdd/bdd.h"
#include "expr/wood.h"
#include "proof/internal_error.h"
#include "proof/sat_solver.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    throw proof_internal_error("the invariant does not check: " + why);
}

// The model's variables as solver variables 2 to n + 1 (variable 1 is true), and its
// diagram nodes as further variables, each encoded once.
class equation_encoding {
public:
    equation_encoding(b_automaton& automaton, sat_solver& solver)
        : manager_(*automaton.manager_associe()), forest_(*automaton.wood_associee()),
          solver_(solver), registers_(automaton.nb_state_vars()),
          next_variable_(manager_.nb_vars() + 2) {
        solver_.add_clause({true_variable});
    }

    int variable(long model_variable) const { return static_cast<int>(model_variable) + 2; }

    // Encodes the equations the variables depend on, down to registers and free signals.
    void encode_cone(const std::vector<long>& roots) {
        std::vector<long> pending = roots;
        while (!pending.empty()) {
            const long v = pending.back();
            pending.pop_back();
            if (v < registers_ || !visited_.insert(v).second) {
                continue;
            }
            const Bddexpression* equation = forest_.expression_at(v);
            if (equation == nullptr || equation->bdd_exp.empty()) {
                continue;
            }
            stop_if_requested();
            const int defined = of(equation->bdd_exp);
            solver_.add_clause({-variable(v), defined});
            solver_.add_clause({variable(v), -defined});
            const std::set<long> reads = manager_.set_of_index_depend_on(equation->bdd_exp);
            pending.insert(pending.end(), reads.begin(), reads.end());
        }
    }

private:
    static constexpr int true_variable = 1;

    int of(const bdd& f) {
        const int node = of_node(f.node());
        return f.link() == 1 ? node : -node;
    }

    int of_node(bdd_node* node) {
        if (node == manager_.constant_node()) {
            return true_variable;
        }
        auto known = nodes_.find(node);
        if (known != nodes_.end()) {
            return known->second;
        }
        const bdd f(&manager_, 1, node);
        const int x = variable(manager_.Bdd_if_index(f));
        const int when_true = of(manager_.Bdd_then(f));
        const int when_false = of(manager_.Bdd_else(f));
        const int n = next_variable_++;
        solver_.add_clause({-x, -when_true, n});
        solver_.add_clause({-x, when_true, -n});
        solver_.add_clause({x, -when_false, n});
        solver_.add_clause({x, when_false, -n});
        nodes_.emplace(node, n);
        return n;
    }

    bddpp_manager& manager_;
    const Bddexpressionwood& forest_;
    sat_solver& solver_;
    long registers_;
    int next_variable_;
    std::set<long> visited_;
    std::unordered_map<bdd_node*, int> nodes_;
};

std::string clause_text(const b_automaton& automaton, const invariant_clause& clause) {
    std::string text;
    for (const register_literal& literal : clause) {
        text += (text.empty() ? "" : " + ") + std::string(literal.value ? "" : "!") +
                automaton.manager_associe()->Name_var_by_index(literal.register_number);
    }
    return text;
}

} // namespace

void check_invariant(b_automaton& automaton, const std::vector<invariant_clause>& invariant,
                     int output, bool value) {
    const int registers = automaton.nb_state_vars();
    if (output < 0 || output >= automaton.nb_outputs()) {
        fail("it is about an output the model does not have");
    }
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

    sat_solver solver;
    equation_encoding encoding(automaton, solver);
    const long output_variable = 2L * registers + automaton.nb_inputs() + output;
    std::vector<long> roots{output_variable};
    // The transitions that count are those on which the constraints hold.
    for (long variable : automaton.constraint_variables()) {
        solver.add_clause({encoding.variable(variable)});
        roots.push_back(variable);
    }
    const long after_reset = automaton.reset().done_variable;
    if (automaton.reset().steps > 0) {
        roots.push_back(after_reset);
    }
    for (const invariant_clause& clause : invariant) {
        std::vector<int> literals;
        for (const register_literal& literal : clause) {
            const int x = encoding.variable(literal.register_number);
            literals.push_back(literal.value ? x : -x);
            roots.push_back(registers + literal.register_number);
        }
        solver.add_clause(literals);
    }
    encoding.encode_cone(roots);

    for (const invariant_clause& clause : invariant) {
        std::vector<int> violated;
        for (const register_literal& literal : clause) {
            const int x = encoding.variable(registers + literal.register_number);
            violated.push_back(literal.value ? -x : x);
        }
        if (solver.solve(violated)) {
            fail("a transition leaves " + clause_text(automaton, clause));
        }
    }
    // No output is looked at during reset.
    const int x = encoding.variable(output_variable);
    std::vector<int> bad{value ? x : -x};
    if (automaton.reset().steps > 0) {
        bad.push_back(encoding.variable(after_reset));
    }
    if (solver.solve(bad)) {
        fail("a state that satisfies it gives output " + automaton.nom_output(output) +
             " the value " + (value ? "1" : "0"));
    }
}
