// Top variables, shapes, dependencies, satisfying paths, implicants, literal vectors,
// three-valued evaluation and the numbering walk.
#include "engine_fixture.h"

#include <memory>
#include <set>

namespace {

// Asks a manager about finished bdds: top variable and cofactors, shape, support, satisfying
// paths, implicants, literal vectors, evaluation with unknown values and node numbering. The
// fixture's variables x, y, z and w have the indices 0 to 3, which is also their place in the
// value vectors. Wrong handles are part of the contract: some queries write to stderr and return a
// fixed answer, others end the process, and the tests pin which does which. The numbering walk
// leaves marks on the nodes, so its test clears them before and after.
TEST_F(engine, TopVariableAndCofactors) {
    // x does not occur, so y is on top. With y = 1 the function is z or !w, with y = 0 it is !w.
    bdd f = OR(AND(y, z), NOT(w));
    EXPECT_EQ(manager.Bdd_if(f), y);
    EXPECT_EQ(manager.Bdd_if_id(f), 1);
    EXPECT_EQ(manager.Bdd_if_index(f), 1);
    EXPECT_EQ(manager.Bdd_then(f), OR(z, NOT(w)));
    EXPECT_EQ(manager.Bdd_else(f), NOT(w));
    // -1 stands for a constant and is a regular answer; a handle the manager refuses gives -3
    // instead.
    EXPECT_EQ(manager.Bdd_if_index(manager.Bdd_one()), -1);
    EXPECT_EQ(manager.Bdd_if_id(manager.Bdd_zero()), -1);
    bdd result;
    EXPECT_EQ(stderr_of([&] { result = manager.Bdd_if(manager.Bdd_one()); }),
              "\ncalling bddpp_manager::Bdd_if() with bdd index= -1 :out of range!\n");
    // A constant has no top variable, so the call warns and returns FALSE. A caller cannot tell
    // this from a real result without checking for constants first.
    EXPECT_EQ(result, manager.Bdd_zero());
}

TEST_F(engine, HandlesOfAnotherManagerAreRefused) {
    long answer = 0;
    EXPECT_EQ(stderr_of([&] { answer = manager.Bdd_if_id(stranger); }),
              "Error in bddpp_manager::Bdd_if_id(): bad Bdd manager or bdd not initialized!\n");
    EXPECT_EQ(answer, -3);
    EXPECT_EQ(stderr_of([&] { answer = manager.Bdd_if_index(bdd()); }),
              "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not "
              "initialized!\n");
    EXPECT_EQ(answer, -3);
    EXPECT_EQ(stderr_of([&] { answer = manager.Bdd_depends_on(stranger, x); }),
              "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not "
              "initialized!\n");
    // The refusal gives the same 0 as "does not depend"; only the message tells them apart. The
    // variable still held -3 from the check before, so the 0 does come from this call.
    EXPECT_EQ(answer, 0);
    // Holds an element at first, so the empty set of the first pass has to come from the call.
    std::set<long> support{1};
    for (int kind = 0; kind < 2; ++kind) {
        // The id and the index variant share one warning text, which names the index variant in
        // both cases.
        EXPECT_EQ(stderr_of([&] {
                      support = kind == 0 ? manager.set_of_id_depend_on(stranger)
                                          : manager.set_of_index_depend_on(stranger);
                  }),
                  "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager\n");
        EXPECT_TRUE(support.empty());
    }
}

TEST_F(engine, EmptyHandlesGetAnAnswerInsteadOfACrash) {
    EXPECT_EQ(manager.Bdd_is_cube(bdd()), 0);
    std::ostringstream out;
    Print_debug_bdd(out, bdd());
    EXPECT_EQ(out.str(), "");
    std::string nothing = address(nullptr);
    // Two messages are expected in a row: the lookup of the variable id refuses the handle and
    // yields -3, and the naming function then reports that -3 as the bdd type before it ends the
    // process.
    EXPECT_EXIT(manager.Name_var_by_bdd(bdd()), testing::ExitedWithCode(1),
                exactly("Error in bddpp_manager::Bdd_if_id(): bad Bdd manager or bdd not "
                        "initialized!\nerror in bddpp_manager::Name_var_by_bdd()\nbdd defined "
                        "by: adr manager= " +
                        nothing + ", link type =0, adr node= " + nothing +
                        ", , is not correct ...\n(typebdd = -3)\n"));
}

TEST_F(engine, ShapeTests) {
    struct row {
        const char* name;
        bdd f;
        int is_var, is_negvar, is_cube, is_constant, is_one, is_zero;
    };
    // Constants and single literals count as cubes too. x or y is none, because with x = 1 it is
    // TRUE and with x = 0 it is y: neither side is FALSE, as one side must be at each variable of
    // a cube.
    const row rows[] = {
        {"TRUE", manager.Bdd_one(), 0, 0, 1, 1, 1, 0},
        {"FALSE", manager.Bdd_zero(), 0, 0, 1, 1, 0, 1},
        {"x", x, 1, 0, 1, 0, 0, 0},
        {"NOT x", NOT(x), 0, 1, 1, 0, 0, 0},
        {"x AND NOT y", AND(x, NOT(y)), 0, 0, 1, 0, 0, 0},
        {"NOT x AND NOT y AND z", AND(NOT(x), AND(NOT(y), z)), 0, 0, 1, 0, 0, 0},
        {"x AND y", AND(x, y), 0, 0, 1, 0, 0, 0},
        {"x OR y", OR(x, y), 0, 0, 0, 0, 0, 0},
        {"x XOR y", manager.Bdd_xor(x, y), 0, 0, 0, 0, 0, 0},
    };
    for (const row& r : rows) {
        EXPECT_EQ(manager.Bdd_is_var(r.f), r.is_var) << r.name;
        EXPECT_EQ(manager.Bdd_is_negvar(r.f), r.is_negvar) << r.name;
        EXPECT_EQ(manager.Bdd_is_cube(r.f), r.is_cube) << r.name;
        EXPECT_EQ(manager.Bdd_is_tautology(r.f), r.is_constant) << r.name;
        EXPECT_EQ(manager.Bdd_is_one_tautologic(r.f), r.is_one) << r.name;
        EXPECT_EQ(manager.Bdd_is_zero_tautologic(r.f), r.is_zero) << r.name;
        // Without a second argument the test accepts either constant; with 1 or 0 it asks for that
        // constant alone.
        EXPECT_EQ(manager.Bdd_is_tautology(r.f, 1), r.is_one) << r.name;
        EXPECT_EQ(manager.Bdd_is_tautology(r.f, 0), r.is_zero) << r.name;
    }
}

TEST_F(engine, Dependencies) {
    bdd f = OR(x, AND(NOT(z), w));
    EXPECT_EQ(manager.Bdd_depends_on(OR(x, y), x), 1);
    EXPECT_EQ(manager.Bdd_depends_on(y, x), 0);
    EXPECT_EQ(manager.Bdd_depends_on(f, w), 1);
    // The second argument stands for its variable, so the negated literal gives the same answer as
    // z would.
    EXPECT_EQ(manager.Bdd_depends_on(f, NOT(z)), 1);
    EXPECT_EQ(manager.Bdd_depends_on(f, y), 0);
    EXPECT_EQ(manager.Bdd_depends_on(manager.Bdd_one(), x), 0);
    EXPECT_EQ(manager.set_of_id_depend_on(f), (std::set<long>{0, 2, 3}));
    EXPECT_EQ(manager.set_of_index_depend_on(NOT(f)), (std::set<long>{0, 2, 3}));
    EXPECT_TRUE(manager.set_of_index_depend_on(manager.Bdd_zero()).empty());
    // Filled with 7 so that an entry the call does not write stands out: all four have to become 0
    // or 1, also for variables that do not occur.
    std::vector<int> present(4, 7);
    manager.Present_variables(f, present.data());
    EXPECT_EQ(present, (std::vector<int>{1, 0, 1, 1}));
    manager.Present_variables(manager.Bdd_one(), present.data());
    EXPECT_EQ(present, (std::vector<int>{0, 0, 0, 0}));
    // f uses x, z and w, so it shares z with this function and nothing with y alone.
    EXPECT_EQ(manager.exists_common_variables(f, OR(y, z)), 1);
    EXPECT_EQ(manager.exists_common_variables(f, y), 0);
    EXPECT_EQ(manager.exists_common_variables(f, manager.Bdd_one()), 0);
    // The support of an inner node, asked first, must not hide variables of its parent.
    bdd inner = AND(NOT(z), w);
    EXPECT_EQ(manager.set_of_id_depend_on(inner), (std::set<long>{2, 3}));
    // With y = 0 the function is the inner one, so the walk reaches nodes that the query before
    // has already visited. Marks left over from it would cut the answer down to {1}.
    EXPECT_EQ(manager.set_of_id_depend_on(OR(y, inner)), (std::set<long>{1, 2, 3}));
}

TEST_F(engine, SatisfyFollowsThenBranchesFirst) {
    EXPECT_EQ(manager.Bdd_satisfy(OR(x, y)), x);
    EXPECT_EQ(manager.Bdd_satisfy(AND(NOT(x), y)), AND(NOT(x), y));
    // x = 1 is tried first and can be satisfied, so the path is x !y w even though !x z would be
    // shorter.
    EXPECT_EQ(manager.Bdd_satisfy(OR(AND(NOT(x), z), AND(x, AND(NOT(y), w)))),
              AND(x, AND(NOT(y), w)));
    std::vector<int> path(4, 2);
    // The link is passed apart from the node: the constant node under link -1 is FALSE and has no
    // path. In the same way x under -1 means NOT x, so the next call sets entry 0 to 0 and entries
    // of variables off the path stay at 2.
    EXPECT_EQ(manager.Bdd_OneSat(manager.Bdd_zero().node(), -1, path.data()), 0);
    EXPECT_EQ(manager.Bdd_OneSat(x.node(), -1, path.data()), 1);
    EXPECT_EQ(path, (std::vector<int>{0, 2, 2, 2}));
    EXPECT_EXIT(manager.Bdd_OneSat(nullptr, 1, path.data()), testing::ExitedWithCode(1),
                exactly("ERROR: call bddpp_manager::Bdd_OneSat() with null reference\n"));
}

TEST_F(engine, OneImplicantPicksTheSmallerSide) {
    struct row {
        const char* name;
        bdd f, expected;
    };
    // A TRUE side ends the product at once and a FALSE side cannot be chosen: !x (y or z) has to
    // go to x = 0 and then needs only y. Otherwise the smaller side is followed, as in the last
    // row, where !x w has two literals against three in x y z.
    const row rows[] = {
        {"FALSE", manager.Bdd_zero(), manager.Bdd_zero()},
        {"TRUE", manager.Bdd_one(), manager.Bdd_one()},
        {"x", x, x},
        {"NOT x", NOT(x), NOT(x)},
        {"then TRUE", OR(x, y), x},
        {"then FALSE", AND(NOT(x), OR(y, z)), AND(NOT(x), y)},
        {"else TRUE", OR(NOT(x), AND(y, z)), NOT(x)},
        {"else FALSE", AND(x, OR(NOT(y), z)), AND(x, NOT(y))},
        {"tie takes then", OR(AND(x, y), AND(NOT(x), AND(z, w))), AND(x, y)},
        {"smaller else", OR(AND(x, AND(y, z)), AND(NOT(x), w)), AND(NOT(x), w)},
    };
    for (const row& r : rows) {
        EXPECT_EQ(manager.Bdd_one_implicant(r.f), r.expected) << r.name;
    }
    EXPECT_EXIT(manager.Bdd_one_implicant(stranger), testing::ExitedWithCode(1),
                exactly(refusal("Bdd_one_implicant", stranger)));
}

TEST_F(engine, LiteralVectors) {
    // A manager of its own with three variables, so the vectors here have three entries instead of
    // the fixture's four.
    bddpp_manager three;
    bdd a = three.New_var_last("x");
    three.New_var_last("y");
    bdd c = three.New_var_last("z");
    std::vector<int> values(3);
    three.Bdd_to_literals(three.Bdd_and(a, three.Bdd_not(c)), values.data());
    // 1 is a plain literal, 0 a negated one and 2 an absent variable, so x !z becomes 1, 2, 0.
    EXPECT_EQ(values, (std::vector<int>{1, 2, 0}));
    three.Bdd_to_literals(three.Bdd_zero(), values.data());
    // FALSE gives only 2s, yet a vector of only 2s is read back as TRUE, so the two conversions
    // are not inverse for FALSE.
    EXPECT_EQ(values, (std::vector<int>{2, 2, 2}));
    const int all_unknown[] = {2, 2, 2};
    EXPECT_EQ(three.Literals_to_bdd(all_unknown), three.Bdd_one());
    const int mixed[] = {1, 2, 0};
    EXPECT_EQ(three.Literals_to_bdd(mixed), three.Bdd_and(a, three.Bdd_not(c)));
    // Values other than 0 and 1 are treated like 2: 5 and -4 add no literal, and only y remains.
    const int odd[] = {5, 1, -4};
    EXPECT_EQ(three.Literals_to_bdd(odd), three.Bdd_var_by_index(1));

    EXPECT_EQ(literals_of(AND(NOT(x), AND(y, NOT(w)))), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(literals_of(NOT(z)), (std::vector<int>{2, 2, 0, 2}));
    std::vector<int> four(4, 7);
    EXPECT_EQ(stderr_of([&] { manager.Bdd_node_to_literals(1, nullptr, four.data()); }),
              "Warning: bddpp_manager::Bdd_node_to_literals() call with a NULL bdd node !\n");
    // The entries are reset to 2 even though the node is null, so the caller finds no old values
    // after the warning.
    EXPECT_EQ(four, (std::vector<int>{2, 2, 2, 2}));
    // TRUE ends the process, unlike FALSE, so a caller has to rule it out first.
    EXPECT_EXIT(manager.Bdd_to_literals(manager.Bdd_one(), four.data()), testing::ExitedWithCode(1),
                exactly("ERROR in  bddpp_manager::Bdd_node_to_literals() :\n"
                        "constant 1 is not a literal ...\n"));
}

TEST_F(engine, ThreeValuedEvaluation) {
    struct row {
        std::vector<int> values;
        int expected;
    };
    // 2 means unknown, and the result is known when both values of the unknown variable agree: for
    // x or y with y = 1 it is 1 whatever x is, with y = 0 it depends on x. A 9 acts like 0, and in
    // {1, 9} it has no effect because x = 1 already decides.
    const row rows[] = {
        {{2, 1, 2, 2}, 1}, {{2, 0, 2, 2}, 2}, {{0, 0, 2, 2}, 0},
        {{1, 9, 2, 2}, 1}, {{9, 9, 2, 2}, 0}, {{2, 2, 2, 2}, 2},
    };
    for (const row& r : rows) {
        EXPECT_EQ(manager.Bdd_eval_for_literal(OR(x, y), r.values.data()), r.expected);
        // Negation swaps 0 and 1 and leaves unknown as it is.
        EXPECT_EQ(manager.Bdd_eval_for_literal(NOT(OR(x, y)), r.values.data()),
                  r.expected == 2 ? 2 : 1 - r.expected);
    }
    const int unknown[] = {2, 2, 2, 2};
    // x or !x is already the constant TRUE once built, so unknown inputs do not matter, while y
    // xor w stays unknown.
    EXPECT_EQ(manager.Bdd_eval_for_literal(OR(x, NOT(x)), unknown), 1);
    EXPECT_EQ(manager.Bdd_eval_for_literal(manager.Bdd_xor(y, w), unknown), 2);
    // A node outside every pool: children are named by their distance within one pool.
    auto lost = std::make_unique<bdd_node>(0, 1, -1, nullptr, nullptr);
    EXPECT_EXIT(manager.Bdd_eval_for_literal(bdd(&manager, 1, lost.get()), unknown),
                testing::ExitedWithCode(1),
                exactly("error in bddpp_manager::Bdd_eval(): unknown bdd type ...\n"));
}

TEST_F(engine, NumberingVisitsEachNodeOnceThenBeforeElse) {
    bdd f = AND(x, y);
    // The walk skips marked nodes, so marks from earlier walks must go first or nodes would be
    // left without a new number.
    manager.Bdd_clear_marks(f.node());
    // Returns the next free number: x gets 0, y gets 1 and the constant 2, which makes 3. The
    // constant is reached again through the else branches but is counted once.
    EXPECT_EQ(manager.Bdd_incremental_id(f.node(), 0), 3);
    EXPECT_EQ(manager.incremental_id_of(f.node()), 0);
    EXPECT_EQ(manager.incremental_id_of(y.node()), 1);
    EXPECT_EQ(manager.incremental_id_of(manager.Bdd_one().node()), 2);
    // The root is still marked, so the walk stops at once and returns its start value.
    EXPECT_EQ(manager.Bdd_incremental_id(f.node(), 8), 8) << "marked nodes keep their numbers";
    manager.Bdd_clear_marks(f.node());
    EXPECT_EQ(manager.mark_of(f.node()), 0);
    EXPECT_EQ(manager.mark_of(y.node()), 0);
    long next = 0;
    EXPECT_EQ(stderr_of([&] { next = manager.Bdd_incremental_id(nullptr, 5); }),
              "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!\n");
    // With a null node the start value comes back unchanged, so a running count is not lost.
    EXPECT_EQ(next, 5);
    manager.Bdd_incremental_id(OR(z, w).node(), 0);
    // Needs no root, unlike the clearing above, and has to reach the sum as well as the node of w
    // below it.
    manager.Bdd_global_clear_marks();
    EXPECT_EQ(manager.mark_of(OR(z, w).node()), 0);
    EXPECT_EQ(manager.mark_of(w.node()), 0);
}

} // namespace
