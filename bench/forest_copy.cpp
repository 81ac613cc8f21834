// Cost of forest copies as the symbolic successor computation makes them: a copy, a copy
// reduced under a state, and the whole split loop of one state. The "slot_by_slot"
// variants rebuild every equation and every set, as a copy without sharing would, and
// serve as the reference for the shared copies.
#include "bdd/manager.h"
#include "expr/wood.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Google Benchmark times three operations on forests, each with two interchangeable copier
// functions, over one random model that all the benchmarks share. The model is built once from a
// fixed seed, then serves as the source of copies, and reductions are applied to the copies alone.
// In the split loop a queue holds forests still to be examined: each one either counts as a
// finished case or is replaced by two forests, reduced under a condition and under its negation.
constexpr int registers = 24;
constexpr int inputs = 6;
constexpr int layers = 10;
constexpr int per_layer = 30;

// A random layered combinational model: registers r_k, their next-state signals d_k,
// inputs, then layers of two- and three-input functions over earlier signals; the next
// states and 4 outputs read the last layers and are kept through simplification.
struct random_model {
    // The manager is declared before the forest because the forest is constructed with its
    // address, and members are destroyed in reverse order, so the manager also outlives it.
    bddpp_manager manager;
    Bddexpressionwood wood{&manager};
    std::mt19937 random{2024};

    random_model() {
        std::vector<bdd> earlier;
        // Registers are created first because state_cube takes variables 0 to 23 as the registers.
        // Next-state and output names are created too but stay out of earlier, so no random
        // function reads them.
        for (int k = 0; k < registers; ++k)
            earlier.push_back(wood.New_var_last("r" + std::to_string(k)));
        for (int k = 0; k < registers; ++k)
            wood.New_var_last("d" + std::to_string(k));
        for (int j = 0; j < inputs; ++j)
            earlier.push_back(wood.New_var_last("i" + std::to_string(j)));
        for (int j = 0; j < 4; ++j)
            wood.New_var_last("o" + std::to_string(j));
        for (int layer = 0; layer < layers; ++layer) {
            std::vector<bdd> made;
            for (int e = 0; e < per_layer; ++e) {
                std::string name = "g" + std::to_string(layer) + "_" + std::to_string(e);
                define(name, random_function(earlier), 0);
                made.push_back(manager.Bdd_var_by_name(name));
            }
            // Signals join the pool only once their layer is complete, so functions of one layer
            // never read each other and the equations cannot form a cycle.
            earlier.insert(earlier.end(), made.begin(), made.end());
        }
        // The pool holds 24 + 6 + 10 * 30 = 330 signals by now, so this takes entries 270 to 329,
        // the functions of layers 8 and 9.
        std::vector<bdd> last(earlier.end() - 2 * per_layer, earlier.end());
        for (int k = 0; k < registers; ++k)
            define("d" + std::to_string(k), random_function(last), 1);
        for (int j = 0; j < 4; ++j)
            define("o" + std::to_string(j), random_function(last), 1);
        wood.compute_dates();
    }

    void define(const std::string& name, const bdd& f, int type) {
        auto* e = new Bddexpression(name, &wood, wood.New_var_last(name), f, 0, 0);
        e->setUserType(type);
    }

    bdd random_function(const std::vector<bdd>& from) {
        auto pick = [&] { return from[random() % from.size()]; };
        // Separate statements fix the order of the draws, which keeps the model the same for a
        // given seed. The draws are independent, so a and b may be the same signal, and the
        // exclusive or is then constant zero.
        bdd a = pick();
        bdd b = pick();
        switch (random() % 4) {
        case 0:
            return manager.Bdd_and(a, b);
        case 1:
            return manager.Bdd_or(a, manager.Bdd_not(b));
        case 2:
            return manager.Bdd_xor(a, b);
        default:
            return manager.Bdd_ite(a, b, pick());
        }
    }

    bdd state_cube() {
        bdd cube = manager.Bdd_one();
        for (int k = 0; k < registers; ++k) {
            // One literal per register makes the cube a single state, with the inputs left free.
            // The draws advance the generator that built the model, so successive calls can give
            // different states.
            bdd x = manager.Bdd_var_by_index(k);
            cube = manager.Bdd_and(cube, random() % 2 ? x : manager.Bdd_not(x));
        }
        return cube;
    }
};

random_model& model() {
    // Construction happens at the first call. The benchmarks fetch the model before their timed
    // loops, so its cost is not measured.
    static random_model shared;
    return shared;
}

// A copy without sharing: every equation rebuilt with its dependencies and users.
std::unique_ptr<Bddexpressionwood> slot_by_slot(Bddexpressionwood& source) {
    auto copy = std::make_unique<Bddexpressionwood>(source.manager_associe());
    for (long i : source.defined()) {
        const Bddexpression* e = source.expression_at(i);
        auto* twin = new Bddexpression(e->name, copy.get(), e->bdd_var, e->bdd_exp, e->early_date,
                                       source.late_date(i));
        twin->setUserType(e->user_type);
    }
    return copy;
}

using copier = std::unique_ptr<Bddexpressionwood> (*)(Bddexpressionwood&);

// Passing a forest pointer selects the copying constructor, whereas slot_by_slot passes a manager
// and fills an empty forest itself.
std::unique_ptr<Bddexpressionwood> shared_copy(Bddexpressionwood& source) {
    return std::make_unique<Bddexpressionwood>(&source);
}

// What the successor computation does for one state; returns the number of cases.
int split_loop(Bddexpressionwood& forest, const bdd& state, copier copy, bool full_rebuild) {
    bddpp_manager& m = *forest.manager_associe();
    std::list<int> keep{1};
    std::deque<std::unique_ptr<Bddexpressionwood>> queue;
    // The first reduction works on a copy because the caller's forest is reused by later
    // iterations.
    queue.push_back(copy(forest));
    queue.back()->reduce_expressions(state, keep);
    int cases = 0;
    while (!queue.empty()) {
        std::unique_ptr<Bddexpressionwood> w = std::move(queue.front());
        queue.pop_front();
        bdd d = w->reduce_proposition_by_assertion();
        // A condition that is constantly true leaves nothing to split, so this forest counts as
        // one case and is freed here.
        if (m.Bdd_is_one_tautologic(d)) {
            ++cases;
            continue;
        }
        // The copy must be taken before w is reduced under d; otherwise the second branch would
        // carry both d and its negation.
        std::unique_ptr<Bddexpressionwood> w2 = copy(*w);
        w->reduce_expressions(d, keep);
        w2->reduce_expressions(m.Bdd_not(d), keep);
        if (full_rebuild) {
            w->internal_global_build_dependances();
            w2->internal_global_build_dependances();
        }
        queue.push_back(std::move(w));
        queue.push_back(std::move(w2));
    }
    // Each split replaces one forest by two and each case removes one, so the loop ends with one
    // case more than splits: 3 splits give 4 cases.
    return cases;
}

// The copy is a temporary inside the loop, so the time includes destroying it.
void BM_copy(benchmark::State& state, copier copy) {
    random_model& m = model();
    for (auto _ : state)
        benchmark::DoNotOptimize(copy(m.wood));
    state.counters["equations"] = m.wood.exp_number();
}

void BM_copy_and_reduce_under_state(benchmark::State& state, copier copy) {
    random_model& m = model();
    bdd cube = m.state_cube();
    // Type 1 is the one given to the next-state and output equations, so these are the equations
    // that reductions must keep.
    std::list<int> keep{1};
    for (auto _ : state) {
        std::unique_ptr<Bddexpressionwood> w = copy(m.wood);
        w->reduce_expressions(cube, keep);
        benchmark::DoNotOptimize(w->exp_number());
    }
}

void BM_split_loop(benchmark::State& state, copier copy, bool full_rebuild) {
    random_model& m = model();
    bdd cube = m.state_cube();
    int cases = 0;
    // Every iteration starts from the same forest and cube, so the count kept from the last one
    // stands for the whole run.
    for (auto _ : state)
        cases = split_loop(m.wood, cube, copy, full_rebuild);
    state.counters["cases"] = cases;
}

BENCHMARK_CAPTURE(BM_copy, shared, shared_copy);
BENCHMARK_CAPTURE(BM_copy, slot_by_slot, slot_by_slot);
BENCHMARK_CAPTURE(BM_copy_and_reduce_under_state, shared, shared_copy);
BENCHMARK_CAPTURE(BM_copy_and_reduce_under_state, slot_by_slot, slot_by_slot);
BENCHMARK_CAPTURE(BM_split_loop, shared, shared_copy, false);
// This variant also rebuilds the dependencies of both halves after each split, so its gap to the
// shared variant measures more than the copying.
BENCHMARK_CAPTURE(BM_split_loop, slot_by_slot_full_rebuild, slot_by_slot, true);

} // namespace

BENCHMARK_MAIN();
