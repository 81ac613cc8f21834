// Results of one rebuilding walk (compose, renaming, truncation) by argument, so that a
// sub-diagram reached along several paths is rebuilt once per call.
#pragma once

#include "bdd/handle.h"

#include <cstdint>
#include <unordered_map>

class walk_memo {
public:
    const bdd* find(const bdd& argument) const {
        auto known = results_.find(key_of(argument));
        return known == results_.end() ? nullptr : &known->second;
    }
    void store(const bdd& argument, const bdd& result) {
        results_.emplace(key_of(argument), result);
    }

private:
    static std::uintptr_t key_of(const bdd& argument) {
        return reinterpret_cast<std::uintptr_t>(argument.node()) | (argument.link() < 0 ? 1u : 0u);
    }
    std::unordered_map<std::uintptr_t, bdd> results_;
};
