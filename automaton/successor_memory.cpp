// The successor cases an automaton keeps per state, up to bounds on their number and size.
#include "automaton/successor_memory.h"

#include <utility>

const std::vector<successor_case>* successor_memory::find(const bdd& state) const {
    auto known = cases_by_state_.find(state);
    return known != cases_by_state_.end() ? &known->second : nullptr;
}

std::size_t successor_memory::bytes_of(const std::vector<successor_case>& cases) {
    // The list, its entry in the table and in the order; the nodes are shared too widely
    // between states to be counted here.
    return sizeof(successor_case) * cases.size() + sizeof(cases) + 4 * sizeof(bdd) +
           2 * sizeof(void*);
}

void successor_memory::remember(const bdd& state, std::vector<successor_case> cases) {
    const std::size_t bytes = bytes_of(cases);
    if (case_count_ + cases.size() > case_bound || byte_count_ + bytes > byte_bound_) {
        return;
    }
    const auto [kept, added] = cases_by_state_.emplace(state, std::move(cases));
    if (added) {
        case_count_ += kept->second.size();
        byte_count_ += bytes;
        order_.push_back(state);
    }
}

void successor_memory::forget() {
    layout.reset();
    cases_by_state_.clear();
    order_.clear();
    case_count_ = 0;
    byte_count_ = 0;
}

void successor_memory::forget_since(std::size_t mark) {
    while (order_.size() > mark) {
        auto kept = cases_by_state_.find(order_.back());
        case_count_ -= kept->second.size();
        byte_count_ -= bytes_of(kept->second);
        cases_by_state_.erase(kept);
        order_.pop_back();
    }
}

void successor_memory::release_newest_half() {
    forget_since(order_.size() / 2);
}
