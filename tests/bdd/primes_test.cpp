// Prime and essential implicants through the ternary tree, and the mode-2 cover.
#include "engine_fixture.h"

#include <algorithm>
#include <list>

namespace {

// Runs prime enumeration, the split into essential and other primes, and the mode-2 cover on small
// functions, and compares the products in their exact order. The fixture's helpers turn the lists
// the manager fills into vectors. Where the choice of products is left open, the cover is joined
// again with disjunction() and compared with the function, next to limits on its size and on where
// its products come from. The last two tests work on the ternary tree directly, once with a
// manager and once without.
std::vector<bdd> as_vector(const std::list<bdd>& list) {
    return {list.begin(), list.end()};
}

class primes : public engine {
protected:
    std::vector<bdd> prime_implicants(const bdd& f) {
        // The list starts with x so that a call which appends instead of replacing shows up: for
        // FALSE the expected list is {FALSE}, not {x, FALSE}.
        std::list<bdd> list{x};
        manager.Bdd_prime_implicants(f, list);
        return as_vector(list);
    }
    std::vector<bdd> mode_2(const bdd& f) {
        std::list<bdd> list{x};
        manager.Bdd_sop_2(f, list);
        return as_vector(list);
    }
    // Starts from FALSE, the neutral element of OR, so an empty cover stands for FALSE.
    bdd disjunction(const std::vector<bdd>& products) {
        bdd sum = manager.Bdd_zero();
        for (const bdd& product : products) {
            sum = OR(sum, product);
        }
        return sum;
    }
};

TEST_F(primes, PrimeAndEssentialImplicants) {
    // The prime y z is redundant: with y = z = 1, either x = 1 and x y holds, or x = 0 and !x z
    // holds. This is the row where a non-constant prime lands in the others.
    bdd consensus = OR(OR(AND(x, y), AND(NOT(x), z)), AND(y, z));
    struct row {
        const char* name;
        bdd f;
        std::vector<bdd> primes, essential, others, cover;
    };
    const row rows[] = {
        {"x or y", OR(x, y), {x, y}, {x, y}, {}, {x, y}},
        {"consensus",
         consensus,
         {AND(x, y), AND(NOT(x), z), AND(y, z)},
         {AND(x, y), AND(NOT(x), z)},
         {AND(y, z)},
         {AND(x, y), AND(NOT(x), z)}},
        {"FALSE", manager.Bdd_zero(), {manager.Bdd_zero()}, {}, {manager.Bdd_zero()}, {}},
        {"TRUE",
         manager.Bdd_one(),
         {manager.Bdd_one()},
         {manager.Bdd_one()},
         {},
         {manager.Bdd_one()}},
        {"literal", NOT(w), {NOT(w)}, {NOT(w)}, {}, {NOT(w)}},
    };
    for (const row& r : rows) {
        EXPECT_EQ(prime_implicants(r.f), r.primes) << r.name;
        // Both lists start with a leftover product, so a list expected to be empty, such as the
        // others of "x or y", also proves that it was cleared.
        std::list<bdd> essential{x};
        std::list<bdd> others{y};
        manager.Bdd_essential_implicants(r.f, essential, others);
        EXPECT_EQ(as_vector(essential), r.essential) << r.name;
        EXPECT_EQ(as_vector(others), r.others) << r.name;
        EXPECT_EQ(mode_2(r.f), r.cover) << r.name;
    }
}

// Without essential primes the cover grows by disjoint primes, then by any prime that
// still adds something; the result must cover the function with prime implicants only.
TEST_F(primes, CoversWithoutEssentialPrimes) {
    // True except when x, y and z are all equal. Each of the six satisfying assignments lies in
    // exactly two primes, for example 100 in x !y and in x !z, so no prime is essential.
    bdd cyclic = AND(OR(x, OR(y, z)), OR(NOT(x), OR(NOT(y), NOT(z))));
    // No two satisfying assignments differ in a single variable, so no product can be widened and
    // the primes are the four full products over x, y and z.
    bdd parity = manager.Bdd_xor(x, manager.Bdd_xor(y, z));
    for (const bdd& f : {cyclic, parity, OR(AND(x, w), AND(NOT(y), z))}) {
        std::vector<bdd> cover = mode_2(f);
        EXPECT_EQ(disjunction(cover), f);
        std::vector<bdd> all = prime_implicants(f);
        std::list<bdd> expanded;
        manager.Bdd_sop_1(f, expanded);
        EXPECT_LE(cover.size(), expanded.size());
        for (const bdd& product : cover) {
            bool prime = std::find(all.begin(), all.end(), product) != all.end();
            bool from_mode_1 =
                std::find(expanded.begin(), expanded.end(), product) != expanded.end();
            // A product may also come from the mode-1 cover, because mode 2 takes that cover when
            // it is shorter; such a product need not be in the prime list.
            EXPECT_TRUE(prime || from_mode_1);
        }
    }
    EXPECT_EQ(prime_implicants(cyclic).size(), 6u);
    // Each prime covers two of the six satisfying assignments, so three products are the least
    // possible.
    EXPECT_EQ(mode_2(cyclic).size(), 3u);
}

// When no prime is disjoint from the cover any more, the cover grows by primes that still
// add something; when the expanded path cover is shorter, it is taken instead.
TEST_F(primes, StalledCoversAndShorterPathCovers) {
    struct row {
        const char* name;
        bdd f;
        std::string mode_2;
        std::size_t primes;
    };
    // In the first row x !y and !x y are essential and leave only x = y = z = 0 open. Both primes
    // that cover it, !x !z and !y !z, overlap the cover, so no disjoint prime is left to add. In
    // the second row !y !w is essential; beginning the rest with !x y w would leave 0011 and 0100
    // (in the order x, y, z, w) to one further prime each, four products instead of three.
    const row rows[] = {
        {"stalled", OR(OR(AND(NOT(x), NOT(z)), AND(NOT(x), y)), AND(x, NOT(y))),
         "x & !y | !x & y | !x & !z", 4},
        {"path cover shorter",
         OR(OR(AND(NOT(x), AND(z, w)), AND(NOT(x), AND(y, NOT(z)))), AND(NOT(y), NOT(w))),
         "!x & z & w | !x & y & !z | !y & !w", 6},
    };
    for (const row& r : rows) {
        EXPECT_EQ(manager.Print_sop_to_String_pref_suff(" | ", " & ", "!", "", r.f, "", "", 2),
                  r.mode_2)
            << r.name;
        EXPECT_EQ(prime_implicants(r.f).size(), r.primes) << r.name;
    }
}

TEST_F(primes, EnumerationReplacesTheFirstProductThatImpliesANewCube) {
    Tdd tree(&manager, OR(x, y));
    std::list<bdd> found;
    tree.Bdd_implicants_loc(manager.Bdd_one(), found);
    EXPECT_EQ(as_vector(found), (std::vector<bdd>{x, y}));
    EXPECT_EQ(tree.test, x);
    // Stops the test here on null, because the next check dereferences the pointer. With x left
    // open, x or y is certain only if y holds, so this branch tests y.
    ASSERT_NE(tree.dont_care_part, nullptr);
    EXPECT_EQ(tree.dont_care_part->test, y);
    std::list<bdd> primes_list;
    tree.Bdd_prime_implicants(primes_list);
    EXPECT_EQ(as_vector(primes_list), (std::vector<bdd>{x, y}));
}

// The constructor reports the lack of a manager once and builds no then part. The later
// enumeration clears the list and writes nothing more, since the captured text has to be that
// single line.
TEST_F(primes, TreeWithoutManagerSaysSo) {
    EXPECT_EQ(stderr_of([&] {
                  Tdd tree(nullptr, x);
                  EXPECT_EQ(tree.then_part, nullptr);
                  std::list<bdd> list{x};
                  tree.Bdd_prime_implicants(list);
                  EXPECT_TRUE(list.empty());
              }),
              "in Tdd::Tdd() : error: bdd manager not yet created !\n");
}

} // namespace
