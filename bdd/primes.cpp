// Prime implicants through the ternary tree Tdd, the essential ones, and the mode-2
// cover that starts from the essential primes and adds others until the function is met.
#include "bdd/manager.h"
#include "bdd/tdd.h"

#include <iostream>
#include <utility>
#include <vector>

// Finds the prime implicants of a function by splitting it on its top variable into three
// subtrees: variable true, variable false, and variable absent, the last holding the conjunction
// of both cofactors. A walk of the tree collects products and widens them as larger ones turn up,
// and a later pass removes those still contained in another. The manager's methods then part the
// primes into essential and other ones, and build a cover from the first group before drawing on
// the second. A constant function is a leaf without subtrees.
Tdd::Tdd(bddpp_manager* owner, bdd f) {
    if (owner == nullptr) {
        std::cerr << "in Tdd::Tdd() : error: bdd manager not yet created !\n";
        return;
    }
    manager = owner;
    if (f.node() == owner->constant_node()) {
        test = std::move(f);
        return;
    }
    test = owner->Bdd_if(f);
    then_part = new Tdd(owner, owner->Bdd_then(f));
    else_part = new Tdd(owner, owner->Bdd_else(f));
    dont_care_part = new Tdd(owner, owner->Bdd_and(owner->Bdd_then(f), owner->Bdd_else(f)));
}

// Subtrees exist just below a non-constant test, so this condition mirrors the one under which the
// constructor made them.
Tdd::~Tdd() {
    if (manager != nullptr && !manager->Bdd_is_tautology(test)) {
        delete then_part;
        delete else_part;
        delete dont_care_part;
    }
}

void Tdd::Bdd_implicants_loc(const bdd& cube, std::list<bdd>& list) {
    if (manager == nullptr || manager->Bdd_is_zero_tautologic(test)) {
        return;
    }
    if (manager->Bdd_is_one_tautologic(test)) {
        for (bdd& product : list) {
            // A listed product contained in the new cube is widened in place. For a + b the list
            // grows to a, !a.b; then the absent-variable branch brings b, which replaces !a.b.
            if (manager->Bdd_imply(product, cube)) {
                product = cube;
                return;
            }
        }
        list.push_back(cube);
        return;
    }
    then_part->Bdd_implicants_loc(manager->Bdd_and(cube, test), list);
    else_part->Bdd_implicants_loc(manager->Bdd_and(cube, manager->Bdd_not(test)), list);
    dont_care_part->Bdd_implicants_loc(cube, list);
}

void Tdd::Bdd_prime_implicants(std::list<bdd>& list) {
    list.clear();
    if (manager == nullptr) {
        return;
    }
    std::list<bdd> implicants;
    Bdd_implicants_loc(manager->Bdd_one(), implicants);
    // One forward pass is enough: a cube enters the list only where no earlier product implies it,
    // so containment can run only from a later product to an earlier one.
    for (auto r = implicants.begin(); r != implicants.end(); ++r) {
        for (auto p = std::next(r); p != implicants.end(); ++p) {
            if (manager->Bdd_imply(*p, *r)) {
                *p = manager->Bdd_zero();
            }
        }
    }
    for (const bdd& product : implicants) {
        if (!manager->Bdd_is_zero_tautologic(product)) {
            list.push_back(product);
        }
    }
}

void bddpp_manager::Bdd_prime_implicants(const bdd& f, std::list<bdd>& list) {
    list.clear();
    if (f.node() == constant_) {
        list.push_back(f);
        return;
    }
    Tdd tree(this, f);
    tree.Bdd_prime_implicants(list);
}

void bddpp_manager::Bdd_essential_implicants(const bdd& f, std::list<bdd>& essential,
                                             std::list<bdd>& others) {
    essential.clear();
    others.clear();
    std::list<bdd> primes;
    Bdd_prime_implicants(f, primes);
    for (auto prime = primes.begin(); prime != primes.end(); ++prime) {
        // A prime is essential when the sum of the other primes falls short of f. For FALSE the
        // sole prime is FALSE itself, the empty sum already equals f, and it goes to others.
        bdd rest = Bdd_zero();
        for (auto other = primes.begin(); other != primes.end(); ++other) {
            if (other != prime) {
                rest = Bdd_or(rest, *other);
            }
        }
        (Bdd_equiv(rest, f) ? others : essential).push_back(*prime);
    }
}

void bddpp_manager::Bdd_sop_2(const bdd& f, std::list<bdd>& list) {
    list.clear();
    std::list<bdd> essential;
    std::list<bdd> others;
    Bdd_essential_implicants(f, essential, others);
    bdd cover = Bdd_zero();
    for (const bdd& prime : essential) {
        list.push_back(prime);
        cover = Bdd_or(prime, cover);
    }
    bool stalled = false;
    while (!Bdd_equiv(cover, f) && !stalled) {
        bdd before = cover;
        // One prime is added per round, because the addition changes the cover that Bdds_excl
        // tests against. A round that leaves the cover as it was ends the loop.
        for (const bdd& prime : others) {
            if (Bdds_excl(cover, prime)) {
                list.push_back(prime);
                cover = Bdd_or(prime, cover);
                break;
            }
        }
        stalled = Bdd_equiv(cover, before);
    }
    // The exclusive choice ran out before f was met, so the primes are now taken in list order,
    // skipping those that add nothing.
    if (stalled) {
        for (auto prime = others.begin(); prime != others.end() && !Bdd_equiv(cover, f); ++prime) {
            bdd widened = Bdd_or(*prime, cover);
            if (!Bdd_equiv(widened, cover)) {
                list.push_back(*prime);
                cover = widened;
            }
        }
    }
    std::list<bdd> expanded;
    Bdd_sop_1(f, expanded);
    // On equal length the cover made of primes is kept.
    if (expanded.size() < list.size()) {
        list = std::move(expanded);
    }
}
