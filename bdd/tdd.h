// Ternary decision tree of a function: then, else and don't-care cofactor per variable.
// It enumerates the implicants of small functions for the prime-implicant covers.
#pragma once

#include "bdd/handle.h"

#include <list>

class Tdd {
public:
    // Builds the whole tree of f; a null manager gives a message and an empty node.
    Tdd(bddpp_manager* manager, bdd f);
    ~Tdd();
    Tdd(const Tdd&) = delete;
    Tdd& operator=(const Tdd&) = delete;

    // Adds the implicants found below this node, each conjoined with the cube.
    void Bdd_implicants_loc(const bdd& cube, std::list<bdd>& list);
    // Replaces the list's content by the prime implicants of the tree's function.
    void Bdd_prime_implicants(std::list<bdd>& list);

    bddpp_manager* manager = nullptr;
    bdd test; // positive literal of the top variable, or the constant of a leaf
    Tdd* then_part = nullptr;
    Tdd* else_part = nullptr;
    Tdd* dont_care_part = nullptr;
};
