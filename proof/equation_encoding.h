// The model's own equations on a solver, encoded straight from their decision diagrams
// (one choice per diagram node), independently of the graph a proof was found on: the
// ground on which invariants and k-inductive claims are checked. Step 0's variables are
// the model's variables 2 to n + 1 (variable 1 is true); a later step gets fresh ones, its
// registers being the next values of the step before.
#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

class b_automaton;
class bddpp_manager;
class Bddexpressionwood;
class bdd;
struct bdd_node;
class sat_solver;

class equation_encoding {
public:
    equation_encoding(b_automaton& automaton, sat_solver& solver);

    // The solver variable of the model's variable at that step.
    int variable(long model_variable, int step = 0);
    // Encodes, at that step, the equations the variables depend on, down to the registers
    // (through the steps before) and the free signals.
    void encode_cone(const std::vector<long>& roots, int step = 0);
    // The registers that the variables depend on through any number of steps.
    std::vector<long> register_cone(const std::vector<long>& roots);
    // A variable of the solver that no equation uses.
    int fresh_variable() { return next_variable_++; }

private:
    static constexpr int true_variable = 1;

    int of(const bdd& f, int step);
    int of_node(bdd_node* node, int step);

    bddpp_manager& manager_;
    const Bddexpressionwood& forest_;
    sat_solver& solver_;
    long registers_;
    int next_variable_;
    std::set<std::pair<int, long>> visited_;              // (step, variable) encoded
    std::map<std::pair<int, long>, int> later_variables_; // steps after 0
    std::map<std::pair<int, bdd_node*>, int> nodes_;
};
