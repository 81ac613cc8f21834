// The IC3 frames' solver, which holds only the logic of the cones queried since it was
// built, against a solver that holds all of it: on random circuits, random lemmas, pushes
// and queries (enough of them to rebuild the solver), every answer is the same, every core
// still blocks, and every predecessor read from the frames' solver is a real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "proof/circuit.h"
#include "proof/cnf.h"
#include "proof/frames.h"
#include "proof/sat_solver.h"
#include "random_netlist.h"

namespace {

std::vector<int> negation_of(const cube& states) {
    std::vector<int> clause(states.size());
    std::transform(states.begin(), states.end(), clause.begin(),
                   [](aig_literal literal) { return -solver_literal(literal); });
    return clause;
}

// A solver with every and-node of the circuit, the constraint, and frame `level` as the
// frames' lemmas say it is (the initial states at level 0), the states of `excluded` left out.
std::unique_ptr<sat_solver> whole_frame(const sequential_circuit& circuit, const ic3_frames& frames,
                                        int level, const cube& excluded) {
    auto solver = std::make_unique<sat_solver>();
    const and_inverter_graph& graph = circuit.graph();
    solver->add_clause({solver_literal(and_inverter_graph::true_literal)});
    for (std::uint32_t node = 1; node < graph.node_count(); ++node) {
        if (graph.is_and(node)) {
            add_and_clauses(*solver, solver_literal(plain_literal(node)),
                            solver_literal(graph.left(node)), solver_literal(graph.right(node)));
        }
    }
    solver->add_clause({solver_literal(circuit.constraint())});
    if (level == 0) {
        for (const circuit_register& r : circuit.registers()) {
            if (!r.starts_free) {
                solver->add_clause({solver_literal(invert_if(r.value, !r.initial))});
            }
        }
    } else {
        for (int j = level; j <= frames.top(); ++j) {
            for (const cube& lemma : frames.lemmas_at(j)) {
                solver->add_clause(negation_of(lemma));
            }
        }
        for (const cube& lemma : frames.proved()) {
            solver->add_clause(negation_of(lemma));
        }
    }
    if (!excluded.empty()) {
        solver->add_clause(negation_of(excluded));
    }
    return solver;
}

std::vector<int> next_literals(const ic3_frames& frames, const cube& target) {
    std::vector<int> literals(target.size());
    std::transform(target.begin(), target.end(), literals.begin(), [&frames](aig_literal literal) {
        return solver_literal(frames.next_of(literal));
    });
    return literals;
}

cube random_cube(const sequential_circuit& circuit, std::mt19937& draw) {
    cube states;
    for (const circuit_register& r : circuit.registers()) {
        if (draw() % 2 == 0) {
            states.push_back(invert_if(r.value, draw() % 2 == 0));
        }
    }
    if (states.empty()) {
        const circuit_register& r = circuit.registers()[draw() % circuit.registers().size()];
        states.push_back(invert_if(r.value, draw() % 2 == 0));
    }
    std::sort(states.begin(), states.end());
    return states;
}

// After a satisfiable query: the registers and free signals as the frames' solver has them
// must be a state of the frame (outside `excluded`) that steps into the target.
void expect_real_predecessor(const sequential_circuit& circuit, ic3_frames& frames, int level,
                             const cube& excluded, const cube& target) {
    std::vector<int> assumptions = next_literals(frames, target);
    for (const circuit_register& r : circuit.registers()) {
        const int literal = solver_literal(r.value);
        assumptions.push_back(frames.solver().value(literal) ? literal : -literal);
    }
    for (const circuit_free_signal& signal : circuit.free_signals()) {
        const int literal = solver_literal(signal.value);
        assumptions.push_back(frames.solver().value(literal) ? literal : -literal);
    }
    EXPECT_TRUE(whole_frame(circuit, frames, level, excluded)->solve(assumptions));
}

// Random lemmas, pushes and queries on one circuit; the number of rebuilds seen.
int expect_frames_agree(const sequential_circuit& circuit, std::uint32_t seed) {
    std::mt19937 draw(seed);
    ic3_frames frames(circuit);
    while (frames.top() < 4) {
        frames.add_frame();
    }
    for (int round = 0; round < 4000; ++round) {
        const int level = static_cast<int>(draw() % static_cast<unsigned>(frames.top() + 1));
        const unsigned action = draw() % 40;
        if (action == 0 && level > 0) {
            frames.add_lemma(random_cube(circuit, draw), level);
            continue;
        }
        if (action == 1 && level > 0 && level < frames.top() && frames.has_lemmas_at(level)) {
            frames.push_lemma(frames.lemmas_at(level).front(), level);
            continue;
        }
        if (action == 2) {
            const aig_literal literal = invert_if(
                circuit.registers()[draw() % circuit.registers().size()].next, draw() % 2 == 0);
            const bool reached = !frames.cannot_reach(level, literal);
            EXPECT_EQ(reached,
                      whole_frame(circuit, frames, level, {})->solve({solver_literal(literal)}));
            continue;
        }
        const cube target = random_cube(circuit, draw);
        const bool exclude = level > 0 && draw() % 4 != 0;
        const cube excluded = exclude ? target : cube{};
        cube core;
        const bool blocked = frames.cannot_step_into(level, target, exclude, &core);
        SCOPED_TRACE("round " + std::to_string(round) + " level " + std::to_string(level));
        const bool steps =
            whole_frame(circuit, frames, level, excluded)->solve(next_literals(frames, target));
        EXPECT_NE(blocked, steps);
        if (blocked == steps) {
            continue;
        }
        if (!blocked) {
            expect_real_predecessor(circuit, frames, level, excluded, target);
            continue;
        }
        EXPECT_TRUE(std::includes(target.begin(), target.end(), core.begin(), core.end()));
        EXPECT_FALSE(
            whole_frame(circuit, frames, level, excluded)->solve(next_literals(frames, core)));
    }
    return frames.rebuilds();
}

TEST(FramesSolver, QueriesOnTheConesLoadedAgreeWithTheWholeLogic) {
    int rebuilds = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const netlist drawn = random_netlist(seed, {seed % 3 == 0, false});
        std::unique_ptr<test_model> model = build_model(drawn);
        const sequential_circuit circuit(*model->automaton());
        if (circuit.registers().empty()) {
            continue;
        }
        rebuilds += expect_frames_agree(circuit, seed);
    }
    // The solver was rebuilt, and its logic loaded anew, on the way.
    EXPECT_GT(rebuilds, 0);
}

} // namespace
