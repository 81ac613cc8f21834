// The successor cases an automaton keeps per state, up to a bound on their number.
#include "automaton/successor_memory.h"

#include <utility>

const std::vector<successor_case>* successor_memory::find(const bdd& state) const {
    auto known = cases_by_state_.find(state);
    return known != cases_by_state_.end() ? &known->second : nullptr;
}

void successor_memory::remember(const bdd& state, std::vector<successor_case> cases) {
    if (case_count_ + cases.size() > case_bound) {
        return;
    }
    case_count_ += cases.size();
    cases_by_state_.emplace(state, std::move(cases));
}

void successor_memory::forget() {
    layout.reset();
    cases_by_state_.clear();
    case_count_ = 0;
}
