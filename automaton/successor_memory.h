// What an automaton keeps between successor computations: its equations laid out for the
// split, and the cases already found for each state, so that the checks run one after
// another on a model split every state only once.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // Keeps the complete list of cases of state while the memory is under its bounds; the
    // handles hold their nodes until the state is released, forget() or the memory's end.
    void remember(const bdd& state, std::vector<successor_case> cases);
    // Drops the layout and every case (after the forest is dated again).
    void forget();

    // The number of states kept so far, and the release of every state kept after that
    // number was taken: what a stopped check kept goes with it.
    std::size_t mark() const { return order_.size(); }
    void forget_since(std::size_t mark);
    // Under memory pressure: releases the states kept last. Later checks explore breadth
    // first from the initial state like the first one, so the states kept first are the
    // ones they meet first.
    void release_newest_half();

    // Past this many cases, or this many bytes of kept lists, no further state is kept.
    static constexpr std::size_t case_bound = std::size_t{1} << 20;
    void set_byte_bound(std::size_t bytes) { byte_bound_ = bytes; }
    std::size_t case_count() const { return case_count_; }

private:
    static std::size_t bytes_of(const std::vector<successor_case>& cases);

    std::unordered_map<bdd, std::vector<successor_case>, bdd_hash> cases_by_state_;
    std::vector<bdd> order_; // the kept states, oldest first
    std::size_t case_count_ = 0;
    std::size_t byte_count_ = 0;
    std::size_t byte_bound_ = SIZE_MAX;
};
