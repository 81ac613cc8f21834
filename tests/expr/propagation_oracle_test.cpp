// Random forests reduced again and again, copies included, against a plain model of the
// simplification: reduce every right member, then substitute constants pass after pass
// and rebuild every users set from the right members.
#include "small_forest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// The reference model, keyed by variable index. A variable missing from users has no users, so a
// lookup must treat absence as an empty set.
struct plain_forest {
    std::map<long, bdd> right_members;
    std::map<long, int> types;
    std::map<long, std::set<long>> users;
};

plain_forest plain_copy(const Bddexpressionwood& wood) {
    plain_forest p;
    for (long i : wood.defined()) {
        p.right_members[i] = wood.expression_at(i)->bdd_exp;
        p.types[i] = wood.expression_at(i)->user_type;
    }
    for (long a = 0; a < wood.Nb_bdd_vars(); ++a) {
        if (!wood.users_of(a).empty())
            p.users[a] = wood.users_of(a);
    }
    return p;
}

// Turns the dependencies around: if equation i depends on d, then i goes into the users of d.
// Clearing first removes the entries of dependencies that have vanished.
void rebuild_users(bddpp_manager& m, plain_forest& p) {
    p.users.clear();
    for (const auto& [i, f] : p.right_members) {
        for (long d : m.set_of_index_depend_on(f))
            p.users[d].insert(i);
    }
}

// A constant with users is substituted into them, then its users set is emptied. No set is
// refilled during the passes, so the loop must end: a pass that changes something empties at least
// one set. A constant without users is skipped, and so survives whatever its type.
void plain_propagation(bddpp_manager& m, plain_forest& p, const std::list<int>& keep) {
    // The keys are copied because the loop erases entries from the map it would otherwise be
    // walking.
    std::vector<long> indexes;
    for (const auto& entry : p.right_members)
        indexes.push_back(entry.first);
    bool changed = true;
    while (changed) {
        changed = false;
        for (long i : indexes) {
            // The count must be tested first: the subscript would insert an empty right member for
            // an equation already removed.
            if (p.right_members.count(i) == 0 || p.users[i].empty() ||
                !m.Bdd_is_tautology(p.right_members[i]))
                continue;
            // The constant becomes an assumption on its own variable: i for the constant 1, NOT i
            // for 0. Reducing a user under that literal replaces the variable by its value. For a
            // = 0, b = a OR x is reduced under NOT a and becomes x.
            bdd literal = m.Bdd_var_by_index(i);
            if (!m.Bdd_is_tautology(p.right_members[i], 1))
                literal = m.Bdd_not(literal);
            for (long u : p.users[i]) {
                // The users sets are not updated as equations go, so a user may already have been
                // erased.
                if (p.right_members.count(u) != 0)
                    p.right_members[u] = m.Bdd_reduce(p.right_members[u], literal);
            }
            if (std::find(keep.begin(), keep.end(), p.types[i]) == keep.end())
                p.right_members.erase(i);
            p.users[i].clear();
            changed = true;
        }
    }
    // A substitution can remove other dependencies as well: a AND x with a = 0 no longer uses x.
    // The sets are therefore worked out afresh at the end.
    rebuild_users(m, p);
}

// The users are rebuilt between the two steps because the propagation relies on them, and the
// reduction may have removed dependencies.
void plain_reduction(bddpp_manager& m, plain_forest& p, const bdd& k, const std::list<int>& keep) {
    for (auto& entry : p.right_members)
        entry.second = m.Bdd_reduce(entry.second, k);
    rebuild_users(m, p);
    plain_propagation(m, p, keep);
}

// Right members, dependencies and users are all compared, so the links are checked in both
// directions. The set of defined equations comes first and stops this function on a mismatch, as
// the lookups below would be meaningless.
void expect_matches(bddpp_manager& m, const Bddexpressionwood& wood, const plain_forest& p) {
    std::set<long> defined;
    for (const auto& entry : p.right_members)
        defined.insert(entry.first);
    ASSERT_EQ(wood.defined(), defined);
    for (const auto& [i, f] : p.right_members) {
        const Bddexpression* e = wood.expression_at(i);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->bdd_exp, f) << i;
        EXPECT_EQ(e->dependances, m.set_of_index_depend_on(f)) << i;
    }
    for (long a = 0; a < wood.Nb_bdd_vars(); ++a) {
        auto it = p.users.find(a);
        EXPECT_EQ(wood.users_of(a), it == p.users.end() ? std::set<long>() : it->second) << a;
    }
}

// Inputs i0..i5, then equations over earlier variables, some constant, some kept.
void build_random_forest(small_forest& f, std::mt19937& random) {
    // Operands are drawn from here, and an equation's variable is added after its definition.
    // Right members therefore refer to earlier variables and no loop can arise.
    std::vector<bdd> known;
    for (int i = 0; i < 6; ++i)
        known.push_back(f.var("i" + std::to_string(i)));
    for (int e = 0; e < 30; ++e) {
        // Draws are taken straight from the engine, whose sequence is fixed by the standard, so a
        // seed gives the same forest on all platforms. Adding or reordering a draw changes the
        // forests that follow.
        auto pick = [&] { return known[random() % known.size()]; };
        bdd a = pick();
        bdd b = pick();
        bdd g;
        switch (random() % 6) {
        case 0:
            g = f.AND(a, b);
            break;
        case 1:
            g = f.OR(a, f.NOT(b));
            break;
        case 2:
            g = f.manager.Bdd_xor(a, b);
            break;
        case 3:
            g = f.manager.Bdd_ite(a, b, pick());
            break;
        case 4:
            g = random() % 2 ? f.manager.Bdd_one() : f.manager.Bdd_zero();
            break;
        default:
            g = f.NOT(a);
        }
        std::string name = "e" + std::to_string(e);
        f.define(name, g, static_cast<int>(random() % 2));
        known.push_back(f.manager.Bdd_var_by_name(name));
    }
}

// Each input is left out, taken as is or negated. It occurs at most once, so the cube cannot be
// zero, but it is the constant 1 when all six are left out. Indexes 0 to 5 are the inputs because
// they were created first.
bdd random_cube(small_forest& f, std::mt19937& random) {
    bdd cube = f.manager.Bdd_one();
    for (int i = 0; i < 6; ++i) {
        int choice = static_cast<int>(random() % 3);
        bdd x = f.manager.Bdd_var_by_index(i);
        if (choice == 1)
            cube = f.AND(cube, x);
        else if (choice == 2)
            cube = f.AND(cube, f.NOT(x));
    }
    return cube;
}

TEST(PropagationOracle, RandomForestsMatchThePlainModel) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        small_forest f;
        build_random_forest(f, random);
        std::list<int> keep;
        if (seed % 2 == 0)
            keep.push_back(1);
        // The plain copy must be taken before the real propagation changes the forest.
        plain_forest expected = plain_copy(f.wood);
        plain_propagation(f.manager, expected, keep);
        f.wood.constants_propagation(keep);
        expect_matches(f.manager, f.wood, expected);

        // A chain of copies, each reduced under a further cube, as a split does.
        std::vector<std::unique_ptr<Bddexpressionwood>> copies;
        // Points at the latest forest of the chain. The copies are held through unique_ptr, so the
        // pointer stays valid when the vector reallocates.
        Bddexpressionwood* source = &f.wood;
        for (int step = 0; step < 4; ++step) {
            copies.push_back(std::make_unique<Bddexpressionwood>(source));
            bdd k = random_cube(f, random);
            // The last step joins two cubes, so the assumption need not be a single cube.
            if (step == 3)
                k = f.OR(k, random_cube(f, random));
            // Kept apart from the reduced model, to check afterwards that reducing the copy has
            // not touched its source.
            plain_forest before = plain_copy(*source);
            plain_forest reduced = before;
            plain_reduction(f.manager, reduced, k, keep);
            copies.back()->reduce_expressions(k, keep);
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
            expect_matches(f.manager, *copies.back(), reduced);
            expect_matches(f.manager, *source, before);
            source = copies.back().get();
        }
    }
}

} // namespace
