// Dependency order of a model's equations, by a depth-first walk with an explicit stack
// (chains of equations can be long), and the variables that no equation defines.
#include "proof/equation_order.h"

#include "automaton/automaton.h"
#include "bdd/manager.h"
#include "expr/wood.h"
#include "proof/internal_error.h"

#include <set>

namespace {

// A missing expression and one with an empty diagram both count as no equation. Callers test this
// before they dereference expression_at().
bool has_equation(const Bddexpressionwood& forest, long variable) {
    const Bddexpression* equation = forest.expression_at(variable);
    return equation != nullptr && !equation->bdd_exp.empty();
}

} // namespace

bool has_equation(const b_automaton& automaton, long variable) {
    return has_equation(*automaton.wood_associee(), variable);
}

// A variable is open while it waits on the stack for the variables it reads, and done once it is
// in the order. Variables are appended when they close, which puts each after its reads.
std::vector<long> equation_order(const b_automaton& automaton) {
    const Bddexpressionwood& forest = *automaton.wood_associee();
    bddpp_manager& manager = *automaton.manager_associe();
    const long variables = manager.nb_vars();
    const long registers = automaton.nb_state_vars();
    enum class mark { unseen, open, done };
    std::vector<mark> marks(variables, mark::unseen);
    std::vector<long> order;

    struct frame {
        long variable;
        std::vector<long> reads;
        std::size_t next = 0;
    };
    // Starting past the registers keeps them out of the order, and several roots are needed
    // because one walk reaches only what its root depends on.
    for (long root = registers; root < variables; ++root) {
        if (marks[root] != mark::unseen || !has_equation(forest, root)) {
            continue;
        }
        std::vector<frame> stack;
        auto open = [&](long variable) {
            marks[variable] = mark::open;
            const std::set<long> reads =
                manager.set_of_index_depend_on(forest.expression_at(variable)->bdd_exp);
            stack.push_back({variable, {reads.begin(), reads.end()}});
        };
        open(root);
        while (!stack.empty()) {
            frame& top = stack.back();
            if (top.next == top.reads.size()) {
                marks[top.variable] = mark::done;
                order.push_back(top.variable);
                stack.pop_back();
                continue;
            }
            // The position is advanced before open() is called: pushing a frame may move the
            // stack's storage and leave `top` dangling.
            const long read = top.reads[top.next++];
            if (read < registers || read >= variables || !has_equation(forest, read) ||
                marks[read] == mark::done) {
                continue;
            }
            // An open variable is still on the stack, so reading it closes a loop, as when a reads
            // b and b reads a.
            if (marks[read] == mark::open) {
                throw proof_internal_error("the equations of the model form a loop through " +
                                           manager.Name_var_by_index(read));
            }
            open(read);
        }
    }
    return order;
}

// First marks everything that some equation reads, then selects among the variables without an
// equation.
std::vector<long> free_variables(const b_automaton& automaton) {
    const Bddexpressionwood& forest = *automaton.wood_associee();
    bddpp_manager& manager = *automaton.manager_associe();
    const long variables = manager.nb_vars();
    const long registers = automaton.nb_state_vars();
    const long first_input = 2 * registers;
    std::vector<bool> read(variables, false);
    for (long variable = registers; variable < variables; ++variable) {
        if (has_equation(forest, variable)) {
            for (long v : manager.set_of_index_depend_on(forest.expression_at(variable)->bdd_exp)) {
                if (v >= 0 && v < variables) {
                    read[v] = true;
                }
            }
        }
    }
    std::vector<long> free;
    for (long variable = registers; variable < variables; ++variable) {
        // With 3 registers and 2 inputs, variables 3 to 7 are free whether read or not; from 8 on,
        // a variable must be read by an equation.
        const bool next_state_or_input = variable < first_input + automaton.nb_inputs();
        if (!has_equation(forest, variable) && (next_state_or_input || read[variable])) {
            free.push_back(variable);
        }
    }
    return free;
}
