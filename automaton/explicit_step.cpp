// Explicit steps of the automaton: the value of every signal for one state and one input
// assignment, and the input cases under which everything a signal reads is constant.
#include "automaton/automaton.h"

#include "base/message.h"
#include "bdd/bdd.h"
#include "expr/wood.h"

#include <algorithm>
#include <deque>
#include <iostream>
#include <set>

namespace {

// Sums of products in the compact notation of the automaton's messages and traces: "a.!b+c",
// as expanded paths in messages and as prime covers in the sensitivity trace.
std::string message_text(bddpp_manager& manager, const bdd& f) {
    return manager.Print_sop_to_String_pref_suff("+", ".", "!", "", f, "", "", 1);
}

void write_trace(bddpp_manager& manager, const bdd& f) {
    manager.Print_sop("+", ".", "!", "", std::cerr, f, 2);
}

// Why one equation could not be evaluated, with the values known at that moment.
std::string evaluation_error(bddpp_manager& manager, const Bddexpression& equation,
                             const int* values) {
    std::string text = "ERROR IN EVALUATION: \n\n";
    if (equation.bdd_var.empty()) {
        return text + " left member of equation " + " not defined\n";
    }
    return text + " because the variable " + message_text(manager, equation.bdd_var) +
           "  depends on " + message_text(manager, manager.Literals_to_bdd(values)) +
           "\n\n and I don't know how to evaluate it!\n";
}

} // namespace

int b_automaton::evaluation_etat_suivant(int* in, int report, int* out) {
    bddpp_manager& manager = *manager_associe();
    const Bddexpressionwood& forest = *wood_associee();
    const long count = manager.nb_vars();
    std::copy(in, in + count, out);

    const std::list<long> order = forest.earliest_sort();
    if (order.empty()) {
        if (report) {
            fl_show_Smessages("ERROR IN SORTING EQUATIONS ... ");
        }
        return 0;
    }
    bool failed = false;
    std::string errors;
    for (long slot : order) {
        const Bddexpression& equation = *forest.expression_at(slot);
        const int value = manager.Bdd_eval_for_literal(equation.bdd_exp, out);
        const long defined = equation.bdd_var.empty() ? -1 : manager.Bdd_if_index(equation.bdd_var);
        if (0 <= defined && defined < count) {
            out[defined] = value;
        }
        if (value == 2) {
            failed = true;
            if (report) {
                errors += evaluation_error(manager, equation, out);
            }
        }
    }
    if (failed) {
        if (report) {
            fl_show_Smessages(errors);
        }
        return 0;
    }
    // The register entries take the next state; the next-state entries keep their values.
    const int registers = nb_state_vars();
    std::copy(out + registers, out + 2 * registers, out);
    return 1;
}

std::list<bdd> b_automaton::sensibilite_entrees(bdd state, long index) {
    bddpp_manager& manager = *manager_associe();
    Bddexpressionwood& forest = *wood_associee();
    std::cerr << "call sensibilite_entrees()\n"
              << "SENSIBILITE ENTREES pour ETAT:\n";
    write_trace(manager, state);
    std::cerr << '\n';

    // The equations that the signal reads matter, each after the ones it reads itself, and
    // so does the signal's own equation: an output that reads an input directly needs the
    // input's value as much as one that reads it through a local.
    std::set<long> none;
    std::set<long> cone = forest.up_dependances(index, 0, none);
    cone.insert(index);
    std::list<long> cone_order = forest.latest_sort();
    cone_order.remove_if([&cone](long slot) { return cone.count(slot) == 0; });

    std::deque<bdd> pending{manager.Bdd_one()};
    std::list<bdd> conditions;
    while (!pending.empty()) {
        const bdd condition = pending.front();
        pending.pop_front();
        std::cerr << "---> " << pending.size() << ": ";
        write_trace(manager, condition);
        std::cerr << '\n';

        bdd known = manager.Bdd_and(condition, state);
        bool blocked = false;
        for (long slot : cone_order) {
            const Bddexpression& equation = *forest.expression_at(slot);
            const bdd residue = manager.Bdd_reduce(equation.bdd_exp, known);
            if (manager.Bdd_is_zero_tautologic(residue)) {
                known = manager.Bdd_and(known, manager.Bdd_not(equation.bdd_var));
            } else if (manager.Bdd_is_one_tautologic(residue)) {
                known = manager.Bdd_and(known, equation.bdd_var);
            } else {
                // The residue reads only variables without equation: split on its top one.
                std::cerr << "exp bloquante:" << equation << '\n' << "apres reduction: ";
                write_trace(manager, residue);
                std::cerr << '\n';
                const bdd split = manager.Bdd_if(residue);
                pending.push_back(manager.Bdd_and(split, condition));
                pending.push_back(manager.Bdd_and(manager.Bdd_not(split), condition));
                blocked = true;
                break;
            }
        }
        if (!blocked) {
            conditions.push_back(condition);
        }
    }
    std::cerr << "sensibilite terminee ...\n";
    return conditions;
}
