// Models built from a behaviour table, one minterm per state and input valuation.
#include "table_model.h"

#include <deque>
#include <map>

// Turns a behaviour given as functions on numbers into a BDD model, and searches the same
// behaviour directly for a shortest run, which needs no BDD. The builder visits every pair of
// state and input valuation, reachable or not, so its work doubles with each register or input.
// The two counters at the end supply behaviours that either function can take.
std::unique_ptr<test_model> build_table_model(const table_behaviour& behaviour) {
    std::vector<latch_line> latches;
    for (int k = 0; k < behaviour.registers; ++k) {
        latches.push_back({"r" + std::to_string(k), "n" + std::to_string(k),
                           static_cast<int>((behaviour.initial_state >> k) & 1U)});
    }
    // A set sorts by text, so i10 comes before i2. The code below therefore finds inputs by name,
    // not by position.
    std::set<std::string> inputs;
    for (int j = 0; j < behaviour.inputs; ++j) {
        inputs.insert("i" + std::to_string(j));
    }
    auto model = std::make_unique<test_model>(
        latches, inputs, std::set<std::string>(behaviour.outputs.begin(), behaviour.outputs.end()));
    bddpp_manager* m = model->manager();
    // Starting from zero, a function that no row makes true stays constant 0.
    std::vector<bdd> next(behaviour.registers, m->Bdd_zero());
    std::vector<bdd> outputs(behaviour.outputs.size(), m->Bdd_zero());
    for (unsigned state = 0; state < (1U << behaviour.registers); ++state) {
        // Without inputs this runs once, with in = 0, and the minterm covers the registers alone.
        for (unsigned in = 0; in < (1U << behaviour.inputs); ++in) {
            bdd minterm = m->Bdd_one();
            for (int k = 0; k < behaviour.registers; ++k) {
                const bdd x = model->var("r" + std::to_string(k));
                minterm = m->Bdd_and(minterm, (state >> k) & 1U ? x : m->Bdd_not(x));
            }
            for (int j = 0; j < behaviour.inputs; ++j) {
                const bdd x = model->var("i" + std::to_string(j));
                minterm = m->Bdd_and(minterm, (in >> j) & 1U ? x : m->Bdd_not(x));
            }
            const unsigned successor = behaviour.next(state, in);
            for (int k = 0; k < behaviour.registers; ++k) {
                if ((successor >> k) & 1U) {
                    // For enabled_counter, state 1 with i0=1 leads to 2, so the minterm r0 and !r1
                    // and i0 joins n1 only. Successor bits beyond the register count are dropped.
                    next[k] = m->Bdd_or(next[k], minterm);
                }
            }
            for (std::size_t o = 0; o < outputs.size(); ++o) {
                if (behaviour.output(static_cast<int>(o), state, in)) {
                    outputs[o] = m->Bdd_or(outputs[o], minterm);
                }
            }
        }
    }
    for (int k = 0; k < behaviour.registers; ++k) {
        model->define("n" + std::to_string(k), next[k]);
    }
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        model->define(behaviour.outputs[o], outputs[o]);
    }
    return model;
}

int shortest_run_steps(const table_behaviour& behaviour, int output, bool value) {
    std::map<unsigned, int> distance{{behaviour.initial_state, 0}};
    std::deque<unsigned> queue{behaviour.initial_state};
    while (!queue.empty()) {
        const unsigned state = queue.front();
        queue.pop_front();
        // States leave the queue in order of distance, so the first match is a shortest run. The
        // matching transition counts as a step: count 3 is 3 transitions away and gives 4.
        for (unsigned in = 0; in < (1U << behaviour.inputs); ++in) {
            if (behaviour.output(output, state, in) == value) {
                return distance[state] + 1;
            }
        }
        for (unsigned in = 0; in < (1U << behaviour.inputs); ++in) {
            const unsigned successor = behaviour.next(state, in);
            // Insertion fails for a state already seen, which keeps its smallest distance and ends
            // the search on cycles.
            if (distance.emplace(successor, distance[state] + 1).second) {
                queue.push_back(successor);
            }
        }
    }
    return 0;
}

table_behaviour decade_counter() {
    table_behaviour counter;
    counter.registers = 4;
    counter.outputs = {"twelve"};
    counter.next = [](unsigned s, unsigned) { return s == 9 ? 0U : s == 15 ? 10U : s + 1; };
    counter.output = [](int, unsigned s, unsigned) { return s == 12; };
    return counter;
}

table_behaviour enabled_counter() {
    table_behaviour counter;
    counter.registers = 2;
    counter.inputs = 1;
    counter.outputs = {"three"};
    // The mask wraps 3 to 0 and keeps the state within two bits.
    counter.next = [](unsigned s, unsigned in) { return in != 0 ? (s + 1) & 3U : s; };
    counter.output = [](int, unsigned s, unsigned) { return s == 3; };
    return counter;
}
