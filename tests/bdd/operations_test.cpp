// Boolean operations, cofactors, quantification, substitution, renaming, truncation and
// reduction, checked against truth tables and against the exact messages of misuse.
#include "engine_fixture.h"

#include <memory>
#include <utility>

namespace {

// Rows are indexed by x y z w as bits 3 2 1 0.
std::vector<int> table_of(const std::function<bool(bool, bool, bool, bool)>& rule) {
    // The bit order matches truth_table in the fixture, where variable 0 is the most significant
    // bit: row 10, binary 1010, means x and z true, y and w false. The comparison holds only for a
    // manager with exactly these four variables.
    std::vector<int> rows;
    for (int row = 0; row < 16; ++row) {
        rows.push_back(rule(row & 8, row & 4, row & 2, row & 1) ? 1 : 0);
    }
    return rows;
}

// Each operation is checked against a plain boolean rule that does not use the engine. The two
// must agree in all 16 rows, and the row's name shows which operation failed.
TEST_F(engine, OperationsComputeTheirTruthTables) {
    struct row {
        const char* name;
        std::function<bdd()> build;
        std::function<bool(bool, bool, bool, bool)> rule;
    };
    // In the ite forms that take a link and an index, -1 and 1 test "not y", and index -1 is the
    // constant, so the then operand comes back. Quantifying by "not y" removes y just as y would.
    // Truncating to two variables asks whether z and w can still make the function true: x and (y
    // xor z) becomes x, since a suitable z exists for either y.
    const row rows[] = {
        {"and", [&] { return AND(x, NOT(z)); }, [](bool a, bool, bool c, bool) { return a && !c; }},
        {"or", [&] { return OR(NOT(y), w); }, [](bool, bool b, bool, bool d) { return !b || d; }},
        {"ite", [&] { return manager.Bdd_ite(OR(x, y), z, NOT(w)); },
         [](bool a, bool b, bool c, bool d) { return (a || b) ? c : !d; }},
        {"ite of a literal", [&] { return manager.Bdd_ite(-1, 1, AND(x, w), z); },
         [](bool a, bool b, bool c, bool d) { return !b ? (a && d) : c; }},
        {"ite of index -1", [&] { return manager.Bdd_ite(1, -1, x, y); },
         [](bool a, bool, bool, bool) { return a; }},
        {"xor", [&] { return manager.Bdd_xor(AND(x, y), OR(z, w)); },
         [](bool a, bool b, bool c, bool d) { return (a && b) != (c || d); }},
        {"xnor", [&] { return manager.Bdd_xnor(x, NOT(w)); },
         [](bool a, bool, bool, bool d) { return a == !d; }},
        {"exist", [&] { return manager.Bdd_exist(OR(AND(x, y), AND(NOT(x), z)), x); },
         [](bool, bool b, bool c, bool) { return b || c; }},
        {"exist of a negative literal",
         [&] { return manager.Bdd_exist(AND(x, AND(y, w)), NOT(y)); },
         [](bool a, bool, bool, bool d) { return a && d; }},
        {"compose", [&] { return manager.Bdd_compose(OR(AND(x, y), z), y, manager.Bdd_xor(z, w)); },
         [](bool a, bool, bool c, bool d) { return (a && (c != d)) || c; }},
        {"compose of the top variable",
         [&] { return manager.Bdd_compose(AND(x, NOT(w)), x, OR(y, z)); },
         [](bool, bool b, bool c, bool d) { return (b || c) && !d; }},
        {"keep first variables",
         [&] { return manager.Bdd_keep_first_variables(AND(x, manager.Bdd_xor(y, z)), 2); },
         [](bool a, bool, bool, bool) { return a; }},
        {"keep first variables below a test",
         [&] { return manager.Bdd_keep_first_variables(OR(AND(x, z), AND(NOT(x), y)), 2); },
         [](bool a, bool b, bool, bool) { return a || b; }},
    };
    for (const row& r : rows) {
        EXPECT_EQ(truth_table(r.build()), table_of(r.rule)) << r.name;
    }
}

TEST_F(engine, ComplementAndConstantsNeedNoRecursion) {
    std::size_t nodes = manager.node_count();
    EXPECT_EQ(AND(x, NOT(x)), manager.Bdd_zero());
    EXPECT_EQ(OR(x, NOT(x)), manager.Bdd_one());
    bdd g = OR(y, z);
    // The count is taken after g is built, so that its own node is not blamed on the operations
    // below. From here on nothing may be created: a constant operand settles the result, and
    // complement only flips the link.
    nodes = manager.node_count();
    EXPECT_EQ(AND(manager.Bdd_one(), g), g);
    EXPECT_EQ(AND(g, manager.Bdd_one()), g);
    EXPECT_EQ(OR(manager.Bdd_zero(), g), g);
    EXPECT_EQ(AND(manager.Bdd_zero(), g), manager.Bdd_zero());
    EXPECT_EQ(OR(g, manager.Bdd_one()), manager.Bdd_one());
    EXPECT_EQ(NOT(g).node(), g.node());
    EXPECT_EQ(NOT(g).link(), -g.link());
    EXPECT_EQ(manager.node_count(), nodes);
}

// An operation that changes nothing below an operand's top returns that operand's own node,
// as a search of the node table would; once the node is out of the table, a new node is made.
TEST_F(engine, UnchangedOperandIsTheResultOnlyWhileTheTableHoldsIt) {
    manager.set_cache_enabled(false); // a remembered result would name the node taken out
    bdd f = OR(AND(x, y), AND(NOT(x), z));
    // An entry of 2 leaves its variable free. Only w, index 3, is fixed, and f does not depend on
    // w, so this cofactor is f itself.
    std::vector<int> values(manager.nb_vars(), 2);
    values[3] = 1;
    // This overload works on a raw link and node and hands the result's link back through out.
    // Wrapping both in a handle makes the result comparable with the others and holds a reference
    // to it.
    auto by_vector = [&] {
        int out = 1;
        bdd_node* node = manager.Bdd_cube_reduce(f.link(), f.node(), values.data(), out);
        return bdd(&manager, out, node);
    };
    // f is "if x then y else z". It implies both "y or z" and "x or z", and "y and z" implies f,
    // so each of these operations has to give f back.
    const std::pair<const char*, std::function<bdd()>> unchanged[] = {
        {"and", [&] { return AND(f, OR(y, z)); }},
        {"or", [&] { return OR(AND(y, z), f); }},
        {"and of two tests of x", [&] { return AND(f, OR(x, z)); }},
        {"cofactor by a cube below", [&] { return manager.Bdd_cube_reduce(f, w); }},
        {"cofactor by a vector", by_vector},
    };
    for (const auto& [name, operation] : unchanged) {
        EXPECT_EQ(operation(), f) << name;
    }
    // The handle f still holds the node, but a search of the table no longer finds it.
    manager.Map_suppress(f.node());
    // The conjunction of z and w was not built before, so its node takes the newest id and the
    // next node made must get the one after it.
    std::int64_t next = manager.global_id_of(AND(z, w).node()) + 1;
    bdd made;
    for (const auto& [name, operation] : unchanged) {
        bdd result = operation();
        EXPECT_NE(result.node(), f.node()) << name;
        EXPECT_EQ(truth_table(result), truth_table(f)) << name;
        // The first operation has to make a replacement, and its id shows that no other node was
        // made before it. The replacement is then in the table, so the remaining operations must
        // find that one instead of making more.
        if (made.empty()) {
            made = result;
            EXPECT_EQ(manager.global_id_of(made.node()), next);
        }
        EXPECT_EQ(result, made) << name;
    }
}

// Equality of handles compares node and link, so it can decide equality of functions only if every
// way of building a function ends at the same node. The pairs here are built by different routes:
// distribution, De Morgan's law, and xnor as the complement of xor with its operands exchanged.
TEST_F(engine, EqualFunctionsShareOneNode) {
    bdd left = AND(OR(x, y), z);
    bdd right = OR(AND(z, y), AND(x, z));
    EXPECT_EQ(left, right);
    EXPECT_EQ(manager.Bdd_equiv(left, right), 1);
    EXPECT_EQ(manager.Bdd_equiv(left, NOT(right)), 0);
    EXPECT_EQ(NOT(OR(x, y)), AND(NOT(x), NOT(y)));
    EXPECT_EQ(manager.Bdd_xnor(x, y), NOT(manager.Bdd_xor(y, x)));
}

// These tests answer with an int, not a handle. False implies everything, and two functions
// exclude each other when no assignment makes both true.
TEST_F(engine, TestsAnswerZeroOrOne) {
    EXPECT_EQ(manager.Bdd_imply(AND(x, y), x), 1);
    EXPECT_EQ(manager.Bdd_imply(x, AND(x, y)), 0);
    EXPECT_EQ(manager.Bdd_imply(manager.Bdd_zero(), y), 1);
    EXPECT_EQ(manager.Bdds_excl(AND(x, y), NOT(x)), 1);
    EXPECT_EQ(manager.Bdds_excl(x, y), 0);
}

// Each literal of the cube fixes its variable, true or false according to its sign. The constants
// fix nothing: under either of them f comes back unchanged.
TEST_F(engine, CubeCofactors) {
    bdd f = AND(x, y);
    EXPECT_EQ(manager.Bdd_cube_reduce(f, x), y);
    EXPECT_EQ(manager.Bdd_cube_reduce(f, NOT(x)), manager.Bdd_zero());
    EXPECT_EQ(manager.Bdd_cube_reduce(f, manager.Bdd_one()), f);
    EXPECT_EQ(manager.Bdd_cube_reduce(f, manager.Bdd_zero()), f);
    EXPECT_EQ(manager.Bdd_cube_reduce(manager.Bdd_zero(), x), manager.Bdd_zero());
    // A constant function is returned before the cube is looked at, so even an empty handle is
    // accepted here. With a function that is not constant it ends the process.
    EXPECT_EQ(manager.Bdd_cube_reduce(manager.Bdd_one(), bdd()), manager.Bdd_one());
    bdd g = OR(AND(x, NOT(z)), AND(y, w));
    // g is (x and not z) or (y and w). With x false and w true only y is left; with x true, y
    // false and z true, in the next check, both halves fail.
    EXPECT_EQ(manager.Bdd_cube_reduce(g, AND(NOT(x), w)), y);
    EXPECT_EQ(manager.Bdd_cube_reduce(g, AND(x, AND(NOT(y), z))), manager.Bdd_zero());
    EXPECT_EQ(manager.Bdd_cube_reduce(NOT(g), AND(x, NOT(z))), manager.Bdd_zero());

    std::vector<int> vector = {2, 1, 2, 1};
    // Starting from 0 shows that this overload sets the link itself, since a handle with link 0
    // would not equal true.
    int out = 0;
    bdd_node* node = manager.Bdd_cube_reduce(g.link(), g.node(), vector.data(), out);
    EXPECT_EQ(bdd(&manager, out, node), manager.Bdd_one());
    // x is true and y false, so the result depends on z: read as false, the 7 makes g true,
    // whereas a free z would leave "not z".
    vector = {1, 0, 7, 2};
    node = manager.Bdd_cube_reduce(g.link(), g.node(), vector.data(), out);
    EXPECT_EQ(bdd(&manager, out, node), manager.Bdd_one()) << "7 reads as FALSE";
    // With y true g becomes "(x and not z) or w". The negated link asks for its complement, which
    // is "not w and (not x or z)".
    vector = {2, 1, 2, 2};
    node = manager.Bdd_cube_reduce(-g.link(), g.node(), vector.data(), out);
    EXPECT_EQ(bdd(&manager, out, node), AND(NOT(w), OR(NOT(x), z)));
}

// The order is z, y, w, and f is y when z is true, "y and w" otherwise. Fixing w to true makes the
// else side y as well, so the test of z must vanish and y's existing node be returned, with
// nothing built on the way.
TEST(CubeCofactor, MakesNoNodeWhenBothSidesBecomeEqual) {
    bddpp_manager manager;
    bdd z = manager.New_var_last("z");
    bdd y = manager.New_var_last("y");
    bdd w = manager.New_var_last("w");
    bdd f = manager.Bdd_or(manager.Bdd_and(z, y),
                           manager.Bdd_and(manager.Bdd_not(z), manager.Bdd_and(y, w)));
    std::size_t nodes = manager.node_count();
    bdd result = manager.Bdd_cube_reduce(f, w);
    EXPECT_EQ(result, y);
    EXPECT_EQ(result.node(), y.node());
    EXPECT_EQ(manager.node_count(), nodes);
}

TEST_F(engine, ExistReturnsFItselfWhenNothingIsQuantified) {
    bdd f = AND(y, z);
    EXPECT_EQ(manager.Bdd_exist(f, x), f);
    // A conjunction of variables is not taken as a list to quantify: f comes back unchanged,
    // although removing both y and z from "y and z" would give true.
    EXPECT_EQ(manager.Bdd_exist(f, AND(y, z)), f);
    EXPECT_EQ(manager.Bdd_exist(f, manager.Bdd_one()), f);
    EXPECT_EQ(manager.Bdd_exist(AND(x, y), x), y);
}

// The variable to replace must be given as a plain positive literal. A conjunction and a
// complemented variable are both refused with a warning and the result false, so a caller cannot
// tell a refusal from a genuine false by the result alone.
TEST_F(engine, ComposeRefusesANonVariable) {
    bdd result;
    EXPECT_EQ(stderr_of([&] { result = manager.Bdd_compose(OR(x, y), AND(x, y), z); }),
              "Warning in bddpp_manager::Bdd_compose(): second parametre is not a variable!\n");
    EXPECT_EQ(result, manager.Bdd_zero());
    EXPECT_EQ(stderr_of([&] { result = manager.Bdd_compose(OR(x, y), NOT(x), z); }),
              "Warning in bddpp_manager::Bdd_compose(): second parametre is not a variable!\n");
    EXPECT_EQ(manager.Bdd_compose(manager.Bdd_one(), x, z), manager.Bdd_one());
}

// Entry i of the table is the index of the variable that takes the place of variable i. All
// replacements happen at once, so a swap works. Two variables may share a target: "(x and z) or y"
// with x and y both sent to w becomes "(w and z) or w", which is w.
TEST_F(engine, RenamingFollowsTheTable) {
    const long swap_x_y[] = {1, 0, 2, 3};
    EXPECT_EQ(manager.Bdd_replace_vars(AND(x, NOT(y)), swap_x_y), AND(y, NOT(x)));
    const long merge[] = {3, 3, 2, 3};
    EXPECT_EQ(manager.Bdd_replace_vars(OR(AND(x, z), y), merge), w);
    const long drop_x[] = {-1, 1, 2, 3};
    bdd f = manager.Bdd_ite(x, y, z);
    // An entry of -1 puts true in the variable's place, as index -1 does in Bdd_var_by_index. That
    // picks the then side, y; it is not quantification, which would give "y or z".
    EXPECT_EQ(manager.Bdd_replace_vars(f, drop_x), y);
    EXPECT_EQ(manager.Bdd_replace_vars(manager.Bdd_zero(), drop_x), manager.Bdd_zero());
    EXPECT_EQ(manager.Bdd_replace_vars(manager.Bdd_one(), drop_x), manager.Bdd_one());
}

// With no variable kept, a function that can be true at all becomes true, complemented or not, and
// only false stays false. Keeping all four variables changes nothing.
TEST_F(engine, KeepFirstVariablesOfNothingIsTrue) {
    EXPECT_EQ(manager.Bdd_keep_first_variables(AND(x, y), 0), manager.Bdd_one());
    EXPECT_EQ(manager.Bdd_keep_first_variables(NOT(OR(y, w)), 0), manager.Bdd_one());
    EXPECT_EQ(manager.Bdd_keep_first_variables(manager.Bdd_zero(), 0), manager.Bdd_zero());
    EXPECT_EQ(manager.Bdd_keep_first_variables(manager.Bdd_one(), 3), manager.Bdd_one());
    bdd f = AND(x, OR(y, z));
    EXPECT_EQ(manager.Bdd_keep_first_variables(f, 4), f);
}

TEST_F(engine, ReduceUnderAnAssumption) {
    bdd f = OR(manager.Bdd_xor(x, w), AND(y, z));
    EXPECT_EQ(manager.Bdd_reduce(AND(x, y), OR(z, w)), AND(x, y)) << "no common variable";
    // The assumption fixes x to true and w to false, which makes "x xor w" true and with it f. An
    // assumption of false, checked next, leaves f as it is.
    EXPECT_EQ(manager.Bdd_reduce(f, AND(x, NOT(w))), manager.Bdd_one());
    EXPECT_EQ(manager.Bdd_reduce(f, manager.Bdd_zero()), f);
    // The assumption has two paths to true: x and y, or not x and z. The result is the conjunction
    // of f's cofactors by them, here "not w or z" and "w or y". It is not f restricted separately
    // on each side of x.
    bdd k = OR(AND(x, y), AND(NOT(x), z));
    bdd expected =
        AND(manager.Bdd_cube_reduce(f, AND(x, y)), manager.Bdd_cube_reduce(f, AND(NOT(x), z)));
    EXPECT_EQ(manager.Bdd_reduce(f, k), expected);
}

// An empty handle has a null node, and the message of Bdd_and prints both node addresses, which is
// why the expected text is put together at run time. Bdd_or prints none.
TEST_F(engine, ConjunctionOfAnEmptyHandleEndsTheProcess) {
    EXPECT_EXIT(AND(bdd(), y), testing::ExitedWithCode(1),
                exactly("ERROR: call bddpp_manager::Bdd_and() with null reference\nBdd_and(" +
                        address(nullptr) + "," + address(y.node()) + ")\n"));
    EXPECT_EXIT(OR(x, bdd()), testing::ExitedWithCode(1),
                exactly("ERROR: call bddpp_manager::Bdd_or() with null reference\n"));
    // Index 9 belongs to no variable, so Bdd_ite reports it and goes on with an empty handle. The
    // process ends only when that handle reaches Bdd_and together with y, hence the two messages
    // in this order.
    EXPECT_EXIT(manager.Bdd_ite(1, 9, y, z), testing::ExitedWithCode(1),
                exactly("ERROR: abnormal index in bddpp_manager::Bdd_ite()\n"
                        "ERROR: call bddpp_manager::Bdd_and() with null reference\nBdd_and(" +
                        address(nullptr) + "," + address(y.node()) + ")\n"));
    // x is sent to index 7, which does not exist. The lookup writes its message and yields an
    // empty handle, and the conjunction with x's then child, the constant, ends the process.
    const long out_of_range[] = {7, 1, 2, 3};
    EXPECT_EXIT(manager.Bdd_replace_vars(x, out_of_range), testing::ExitedWithCode(1),
                exactly("calling bddpp_manager::Bdd_var_by_index() with index= 7 :out of range!\n"
                        "ERROR: call bddpp_manager::Bdd_and() with null reference\nBdd_and(" +
                        address(nullptr) + "," + address(manager.Bdd_one().node()) + ")\n"));
}

// Each operand has its own message. In the second call x is not a constant, so the cube is
// examined and found empty.
TEST_F(engine, CubeCofactorOfAnEmptyHandleEndsTheProcess) {
    EXPECT_EXIT(manager.Bdd_cube_reduce(bdd(), x), testing::ExitedWithCode(1),
                exactly("Error in Bdd_cube_reduce(): bdd has a Null pointer!\n"));
    EXPECT_EXIT(manager.Bdd_cube_reduce(x, bdd()), testing::ExitedWithCode(1),
                exactly("Error in Bdd_cube_reduce(): assertion has a Null pointer!\n"));
}

// A node entered by hand whose children sit above it breaks the order; a conjunction
// that meets it must stop with the dump of its operands and result.
TEST_F(engine, ResultAboveItsOperandsEndsTheProcessWithADump) {
    // The node tests y, index 1, with x, index 0, as both children, so it stands for x but sits at
    // the wrong level. Its conjunction with z is topped by x, index 0, less than both operand
    // indexes 1 and 2, which is the condition that must be caught.
    bdd_node* broken = manager.New_node(99, 1, 1, 1, x.node(), x.node());
    bdd wrong(&manager, 1, broken);
    std::string broken_dump = "     if y (node: 0,index: 1)\n"
                              "       x (node: 1,index: 0)\n"
                              "     else (not y)\n"
                              "       x (node: 1,index: 0)\n";
    std::string z_dump = "     z (node: 3,index: 2)\n";
    // Node numbers run on through the three dumps of one message: z keeps the 3 it got as second
    // operand, and the result's top node is 4.
    std::string result_dump = "     if x (node: 4,index: 0)\n"
                              "       z (node: 3,index: 2)\n"
                              "     else (not x)\n"
                              "       not(\n"
                              "           1 (node: 2,index: -1)\n"
                              "          )\n";
    std::string heading = " less than the operands (1) and (2)!\n\n\n";
    EXPECT_EXIT(AND(wrong, z), testing::ExitedWithCode(1),
                exactly("INTERNAL ERROR in Bdd_and(): result has an index (0)" + heading + "x= \n" +
                        broken_dump + "y=\n" + z_dump + "result=\n" + result_dump));
    // By De Morgan's law this disjunction is the complement of the conjunction above. The nodes
    // and dumps are therefore the same, and only the NOT marks on both operands and the result
    // differ.
    EXPECT_EXIT(OR(NOT(wrong), NOT(z)), testing::ExitedWithCode(1),
                exactly("INTERNAL ERROR in Bdd_or(): result has an index (0)" + heading +
                        "x= NOT\n" + broken_dump + "y=NOT\n" + z_dump + "result=NOT\n" +
                        result_dump));
    // The two failing calls ran in child processes, so the misplaced node is still in this
    // manager's table. It is taken out here so that no later search can find it.
    manager.Map_suppress(broken);
}

} // namespace
