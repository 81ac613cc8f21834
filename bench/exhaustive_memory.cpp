// Memory of a long exhaustive check: the node table is collected at every explored path, so
// its size stays flat while thousands of simple paths go through the work queue.
//
// The model has n registers loaded from n inputs, so every state leads to every state and
// the simple paths from the initial state number sum(k = 0..2^n - 1) (2^n - 1)! / k!
// (13700 for n = 3). The property is the parity of the inputs mixed with the registers,
// through locals, so that every step splits on every input.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <list>
#include <set>
#include <sstream>
#include <string>

#include "automaton/automaton.h"
#include "automaton/declarations.h"
#include "bdd/bdd.h"
#include "check/checks.h"
#include "expr/expression.h"
#include "expr/wood.h"

namespace {

std::string numbered(const char* prefix, int k) {
    return prefix + std::to_string(k);
}

// Registers rK fed by dK = xK; locals mK = xK XOR r(K+1 mod n); output o = XOR of the mK.
std::unique_ptr<b_autom_dec> complete_graph_model(int registers) {
    std::list<std::string> state_names;
    std::list<std::string> next_names;
    std::set<std::string> inputs;
    std::set<std::string> locals;
    for (int k = 0; k < registers; ++k) {
        state_names.push_back(numbered("r", k));
        next_names.push_back(numbered("d", k));
        inputs.insert(numbered("x", k));
        locals.insert(numbered("m", k));
    }
    std::set<std::string> outputs{"o"};
    auto declarations =
        std::make_unique<b_autom_dec>(state_names, next_names, inputs, outputs, locals);
    Bddexpressionwood* forest = declarations->wood_associee();
    bddpp_manager* m = declarations->manager_associe();
    auto define = [&](const std::string& name, const bdd& function) {
        new Bddexpression(name, forest, m->Bdd_var_by_name(name), function, 0, 0);
    };
    bdd parity = m->Bdd_zero();
    for (int k = 0; k < registers; ++k) {
        const bdd input = m->Bdd_var_by_name(numbered("x", k));
        define(numbered("d", k), input);
        define(numbered("m", k),
               m->Bdd_xor(input, m->Bdd_var_by_name(numbered("r", (k + 1) % registers))));
        parity = m->Bdd_xor(parity, m->Bdd_var_by_name(numbered("m", k)));
    }
    define("o", parity);
    return declarations;
}

} // namespace

int main(int argc, char** argv) {
    const int registers = argc > 1 ? std::atoi(argv[1]) : 3;
    const long print_every = argc > 2 ? std::atol(argv[2]) : 1000;

    std::unique_ptr<b_autom_dec> declarations = complete_graph_model(registers);
    std::vector<int> initial(registers, 0);
    bddpp_manager* manager = declarations->manager_associe();
    b_automaton automaton(declarations.get(), initial.data(), manager->Bdd_one(),
                          manager->Bdd_zero());
    automaton.sort();

    // The input-sensitivity trace of every explored state would dominate the run.
    std::ostringstream trace;
    std::streambuf* standard_error = std::cerr.rdbuf(trace.rdbuf());

    std::size_t smallest = static_cast<std::size_t>(-1);
    std::size_t largest = 0;
    std::size_t largest_queue = 0;
    const auto start = std::chrono::steady_clock::now();
    check_run run;
    run.progress = [&](long explored, std::size_t queued) {
        const std::size_t nodes = manager->node_count();
        smallest = std::min(smallest, nodes);
        largest = std::max(largest, nodes);
        largest_queue = std::max(largest_queue, queued);
        trace.str("");
        if (explored % print_every == 0) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%8ld paths explored  %6zu queued  %6zu nodes  %7.2f s\n", explored, queued,
                        nodes, seconds);
        }
    };
    std::printf("%d registers, %d variables, %zu nodes before the check\n", registers,
                manager->nb_vars(), manager->node_count());
    const int verdict =
        check_exh_exists_true_property("/tmp/exhaustive_memory.rst", &automaton, {"o"}, 0, &run);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cerr.rdbuf(standard_error);

    std::printf("verdict %d, %d findings, %ld paths queued, longest queue %zu\n", verdict,
                run.findings, run.states, largest_queue);
    std::printf("nodes after each explored path: min %zu, max %zu; %.2f s, %.0f paths/s\n",
                smallest, largest, seconds, (run.states + 1) / seconds);
    return 0;
}
