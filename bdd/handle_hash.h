// Hashing of bdd handles, for tables keyed by a function of one manager.
#pragma once

#include <cstddef>
#include <functional>

#include "bdd/handle.h"

// Handles of one manager are equal exactly when node and link type are: both are hashed.
struct bdd_hash {
    std::size_t operator()(const bdd& f) const noexcept {
        return std::hash<const void*>()(f.node()) ^ static_cast<std::size_t>(f.link() > 0);
    }
};
