// What an automaton keeps between successor computations: its equations laid out for the
// split, and the cases already found for each state, so that the checks run one after
// another on a model split every state only once.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "bdd/handle_hash.h"

// One way the model steps from a state: the input condition that selects it, the successor
// state and the outputs (the three entries of evaluation_etats_suivants).
struct successor_case {
    bdd condition;
    bdd next_state;
    bdd outputs;
};

// The model's equations as the split walks them, each at a fixed place.
struct split_layout {
    std::vector<long> slots;               // variable index of each equation, increasing
    std::vector<bdd> functions;            // the right member of each equation
    std::vector<int> place;                // by variable index: the place of its equation, or -1
    std::vector<std::vector<int>> readers; // by variable index: places of the equations using it
    std::vector<int> split_order; // places, in the order in which a split looks for an open one
    long levels = 0;              // the forest's number of levels when the order was taken
};

class successor_memory {
public:
    // Built on first use and kept until forget().
    std::optional<split_layout> layout;

    // The cases of state in the order the split found them, or null when not kept.
    const std::vector<successor_case>* find(const bdd& state) const;
    // Keeps the complete list of cases of state while the memory is under its bound; the
    // handles hold their nodes until forget() or the memory's end.
    void remember(const bdd& state, std::vector<successor_case> cases);
    // Drops the layout and every case (after the forest is dated again).
    void forget();

    // Past this many cases in all, no further state is kept.
    static constexpr std::size_t case_bound = std::size_t{1} << 20;

private:
    std::unordered_map<bdd, std::vector<successor_case>, bdd_hash> cases_by_state_;
    std::size_t case_count_ = 0;
};
