// Results of one rebuilding walk (compose, renaming, truncation) by argument, so that a
// sub-diagram reached along several paths is rebuilt once per call. Switched off with the
// computed table, the walk goes down every path again and must build the same nodes.
#pragma once

#include "bdd/handle.h"

#include <cstdint>
#include <unordered_map>

class walk_memo {
public:
    explicit walk_memo(bool enabled) : enabled_(enabled) {}

    const bdd* find(const bdd& argument) const {
        if (!enabled_) {
            return nullptr;
        }
        auto known = results_.find(key_of(argument));
        return known == results_.end() ? nullptr : &known->second;
    }
    void store(const bdd& argument, const bdd& result) {
        if (enabled_) {
            results_.emplace(key_of(argument), result);
        }
    }

private:
    static std::uintptr_t key_of(const bdd& argument) {
        return reinterpret_cast<std::uintptr_t>(argument.node()) | (argument.link() < 0 ? 1u : 0u);
    }
    bool enabled_;
    std::unordered_map<std::uintptr_t, bdd> results_;
};
