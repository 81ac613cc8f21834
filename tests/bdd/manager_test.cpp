// Nodes, handles, variables, the node table and collection.
#include "bdd/unique_table.h"
#include "bench/queens_builder.h"
#include "bench/trelvane_queens_engine.h"
#include "engine_fixture.h"

#include <memory>

namespace {

// Both constants are the same node, and only the link, 1 or -1, tells true from false. That node
// has global id 1 and variable id -1, has null children and is left out of node_count, so an empty
// manager counts 0 nodes.
TEST(Manager, StartsWithTheConstantNodeOnly) {
    bddpp_manager manager;
    EXPECT_EQ(manager.nb_vars(), 0);
    EXPECT_EQ(manager.node_count(), 0u);
    bdd one = manager.Bdd_one();
    bdd zero = manager.Bdd_zero();
    EXPECT_EQ(one.node(), zero.node());
    EXPECT_EQ(one.link(), 1);
    EXPECT_EQ(zero.link(), -1);
    EXPECT_NE(one, zero);
    const bdd_node* constant = one.node();
    EXPECT_EQ(manager.global_id_of(constant), 1);
    EXPECT_EQ(constant->variable_id, -1);
    EXPECT_EQ(manager.signature_of(constant), -1);
    EXPECT_EQ(constant->then_child(), nullptr);
    EXPECT_EQ(constant->else_child(), nullptr);
}

// References are counted per node, not per function: handles to f and to its complement add to the
// same counter. The checks are relative to base because handle x already holds the node when the
// count is read.
TEST(Handle, CountsReferencesOnCopyAssignmentAndDestruction) {
    bddpp_manager manager;
    bdd x = manager.New_var_last("x");
    bdd_node* node = x.node();
    int base = node->reference_count;
    {
        bdd copy = x;
        EXPECT_EQ(node->reference_count, base + 1);
        bdd other;
        EXPECT_TRUE(other.empty());
        EXPECT_EQ(other.link(), 0);
        EXPECT_EQ(other.manager(), nullptr);
        other = copy;
        EXPECT_EQ(node->reference_count, base + 2);
        const bdd& same = other; // self-assignment, as it reaches the handle in real code
        other = same;
        EXPECT_EQ(node->reference_count, base + 2);
        // The complement has the same node with link -1, so this assignment gives up one reference
        // and takes another on the same counter, which must end at base + 2 again.
        other = manager.Bdd_not(copy);
        EXPECT_EQ(node->reference_count, base + 2) << "same node, other link";
        EXPECT_EQ(other.link(), -1);
        // Moving other to the constant releases its reference on x's node. Only copy's is left,
        // and the end of the scope releases that one too.
        other = manager.Bdd_one();
        EXPECT_EQ(node->reference_count, base + 1);
    }
    EXPECT_EQ(node->reference_count, base);
    EXPECT_EQ(bdd(), bdd());
}

// The name is the key: asking for "x" again returns the first variable and adds neither a variable
// nor a node.
TEST(Variables, AreCreatedOnceByNameWithTheirOwnNode) {
    bddpp_manager manager;
    bdd x = manager.New_var_last("x");
    std::size_t nodes = manager.node_count();
    EXPECT_EQ(manager.New_var_last("x"), x);
    EXPECT_EQ(manager.New_node_var_last("x"), x.node());
    EXPECT_EQ(manager.nb_vars(), 1);
    EXPECT_EQ(manager.node_count(), nodes);

    const bdd_node* node = x.node();
    EXPECT_EQ(node->variable_id, 0);
    EXPECT_EQ(manager.global_id_of(node), 2);
    // A variable's node has the constant as both children. The else link of -1 turns the second
    // one into false, giving "if x then 1 else not 1".
    EXPECT_EQ(node->then_child(), manager.Bdd_one().node());
    EXPECT_EQ(node->else_child(), manager.Bdd_one().node());
    EXPECT_EQ(node->else_link_type, -1);
    EXPECT_EQ(manager.global_id_of(manager.New_var_last("y").node()), 3);
}

// The handles and names are checked only after all 40 variables exist, so an entry lost or moved
// wrongly while the tables grew would show up here. Ids and indexes both follow the order of
// creation.
TEST(Variables, KeepNamesNodesAndIndexesWhenTheTablesGrow) {
    bddpp_manager manager;
    std::vector<bdd> literals;
    for (int i = 0; i < 40; ++i) {
        literals.push_back(manager.New_var_last("v" + std::to_string(i)));
    }
    EXPECT_EQ(manager.nb_vars(), 40);
    for (int i = 0; i < 40; ++i) {
        std::string name = "v" + std::to_string(i);
        EXPECT_EQ(manager.Name_var_by_index(i), name);
        EXPECT_EQ(manager.Index_var_by_name(name), i);
        EXPECT_EQ(manager.Bdd_var_by_name(name), literals[i]);
        EXPECT_EQ(manager.Bdd_var_by_id(i), literals[i]);
        EXPECT_EQ(manager.Bdd_var_by_index(i), literals[i]);
    }
}

// With four variables the valid indexes are 0 to 3. Index -1 is the constant's own and quietly
// gives true, while other bad indexes give an empty handle and a message. Lookup by id has no such
// exception: -1 is reported like 4 or 100 and gives false.
TEST_F(engine, LookupsOutOfRangeFallBackWithTheirMessages) {
    EXPECT_EQ(manager.Bdd_var_by_index(-1), manager.Bdd_one());
    EXPECT_EQ(stderr_of([&] { EXPECT_TRUE(manager.Bdd_var_by_index(4).empty()); }),
              "calling bddpp_manager::Bdd_var_by_index() with index= 4 :out of range!\n");
    EXPECT_EQ(stderr_of([&] { EXPECT_TRUE(manager.Bdd_var_by_index(-2).empty()); }),
              "calling bddpp_manager::Bdd_var_by_index() with index= -2 :out of range!\n");
    for (long id : {-1L, 4L, 100L}) {
        EXPECT_EQ(stderr_of([&] { EXPECT_EQ(manager.Bdd_var_by_id(id), manager.Bdd_zero()); }),
                  "calling bddpp_manager::Bdd_var_by_id() with id= " + std::to_string(id) +
                      " :out of range!\n");
    }
    // Lookups by an unknown name, and the name of an index past the end, write nothing. The caller
    // can tell the failure only from the result: false, -1 or an empty string.
    EXPECT_EQ(stderr_of([&] {
                  EXPECT_EQ(manager.Bdd_var_by_name("nope"), manager.Bdd_zero());
                  EXPECT_EQ(manager.Index_var_by_name("nope"), -1);
                  EXPECT_EQ(manager.Name_var_by_index(4), "");
              }),
              "");
}

TEST_F(engine, FindOrCreateMakesNoNodeForTheTestOfAVariable) {
    bdd_node* constant = manager.Bdd_one().node();
    struct row {
        long index;
        int then_link, else_link;
        bdd_node* expected;
        int expected_link;
    };
    // Both children are the constant, so the two links alone decide the function. Links 1 and -1
    // make y itself; -1 and 1 make its complement, which is y's node with link -1. Equal links
    // make the test pointless and give the constant with that link. Index -1 stands for the
    // constant, and -2 gives a null node.
    const row rows[] = {
        {1, 1, -1, y.node(), 1},   {1, -1, 1, y.node(), -1}, {1, 1, 1, constant, 1},
        {1, -1, -1, constant, -1}, {-1, 1, 1, constant, 1},  {-2, 1, 1, nullptr, 1},
    };
    std::size_t nodes = manager.node_count();
    for (const row& r : rows) {
        int link = 1;
        EXPECT_EQ(manager.Find_or_create_bdd_node(r.index, r.then_link, r.else_link, constant,
                                                  constant, link),
                  r.expected)
            << r.index << " " << r.then_link << " " << r.else_link;
        EXPECT_EQ(link, r.expected_link);
    }
    EXPECT_EQ(manager.node_count(), nodes);
}

// This is the conjunction of x and y built by hand: y when x is true, false otherwise. The
// constant has id 1 and the four variables ids 2 to 5, so the new node gets 6.
TEST_F(engine, FindOrCreateFindsTheSameNodeAndCountsItsChildren) {
    bdd_node* constant = manager.Bdd_one().node();
    int link = 1;
    bdd_node* made = manager.Find_or_create_bdd_node(0, 1, -1, y.node(), constant, link);
    EXPECT_EQ(manager.global_id_of(made), 6);
    // A node fresh from this call has no references of its own until a handle or a parent node
    // takes one, unlike its children, which it holds.
    EXPECT_EQ(made->reference_count, 0);
    EXPECT_EQ(made->else_link_type, -1);
    // The link starts at -1 and must still be -1 afterwards: a then link of 1 calls for no flip,
    // and the call does not reset the caller's value to 1.
    int again = -1;
    EXPECT_EQ(manager.Find_or_create_bdd_node(0, 1, -1, y.node(), constant, again), made);
    EXPECT_EQ(again, -1);
    EXPECT_EQ(AND(x, y).node(), made);
    // Variable 0 adds nothing, y's id 3 adds 3 * 2^21 = 6291456, the constant's id 1 adds 2, and
    // the lowest bit stays 0 because the else link is -1.
    EXPECT_EQ(manager.signature_of(made), (std::int64_t{0} << 41) | (3 << 21) | (1 << 1));
}

// A node's index must be strictly less than the index of each child. The first call puts index 1
// above x, index 0. In the second, w at index 3 passes as then child, but z at index 2 equals the
// new node's index and is refused. The calls exit in a child process, so the test itself goes on.
TEST_F(engine, FindOrCreateBelowAChildEndsTheProcess) {
    bdd_node* constant = manager.Bdd_one().node();
    EXPECT_EXIT(
        {
            int link = 1;
            manager.Find_or_create_bdd_node(1, 1, 1, x.node(), constant, link);
        },
        testing::ExitedWithCode(1),
        exactly("FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():\n"
                "  index 1 is not less than  its then node index (0)\n"));
    EXPECT_EXIT(
        {
            int link = 1;
            manager.Find_or_create_bdd_node(2, 1, 1, w.node(), z.node(), link);
        },
        testing::ExitedWithCode(1),
        exactly("FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():\n"
                "  index 2 is not less than  its else node index (2)\n"));
}

TEST(Signature, PacksVariableChildrenAndElseLink) {
    EXPECT_EQ(bdd_node_signature(-1, 1, 0, 0), -1);
    EXPECT_EQ(bdd_node_signature(-3, 1, 0, 0), -3);
    // From the top: the variable from bit 41, the then child's id from bit 21, the else child's id
    // from bit 1, and bit 0 set only for an else link of 1. A negative variable id, as above, is
    // returned unchanged as the whole signature.
    EXPECT_EQ(bdd_node_signature(5, 1, 7, 1), (std::int64_t{5} << 41) | (7 << 21) | (1 << 1) | 1);
    EXPECT_EQ(bdd_node_signature(5, -1, 7, 1), (std::int64_t{5} << 41) | (7 << 21) | (1 << 1));
    // Global ids are sign-extended 32-bit values: 2^31 reads as a negative number.
    EXPECT_EQ(bdd_node_signature(0, -1, 1, std::int64_t{1} << 31),
              static_cast<std::int64_t>(static_cast<std::uint64_t>(std::int64_t{INT32_MIN}) << 1) |
                  (1 << 21));
}

TEST(NodeTable, SeparatesNodesWhoseSignaturesCollide) {
    node_table table;
    auto stub = [&](std::int64_t global_id) {
        return table.create(global_id, -1, 0, 1, nullptr, nullptr);
    };
    bdd_node* bottom = stub(1);
    bdd_node* low = stub(2);
    // Shifted left by 21, the extra 2^20 in this id lands on bit 41, inside the variable's field.
    // Variable 3 already has that bit set, so or-ing it in changes nothing and the two nodes below
    // get equal signatures although their then children differ.
    bdd_node* high = stub(2 + (std::int64_t{1} << 20));
    bdd_node* first = table.create(10, 3, 0, 1, low, bottom);
    bdd_node* second = table.create(11, 3, 0, 1, high, bottom);
    auto signature = [&](const bdd_node* node) {
        return bdd_node_signature(node->variable_id, node->else_link_type,
                                  table.global_id(node->then_child()),
                                  table.global_id(node->else_child()));
    };
    ASSERT_EQ(signature(first), signature(second));
    // The three stubs, made with variable id -1, do not count towards the size.
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.find(3, 1, low, bottom), first);
    EXPECT_EQ(table.find(3, 1, high, bottom), second);
    EXPECT_EQ(table.find(3, -1, high, bottom), nullptr);
    // Removal takes the node out of the lookup but does not destroy it, which is why the same
    // pointer can be inserted again below. The other node with the same signature must stay
    // reachable meanwhile.
    table.remove(first);
    EXPECT_EQ(table.find(3, 1, low, bottom), nullptr);
    EXPECT_EQ(table.find(3, 1, high, bottom), second);
    EXPECT_EQ(table.size(), 1u);
    table.insert(first);
    EXPECT_EQ(table.find(3, 1, low, bottom), first);
    EXPECT_EQ(table.size(), 2u);
}

TEST(Memory, CountsTheTablesThatGrowWithTheNodes) {
    bddpp_manager manager;
    std::size_t empty = manager.memory_bytes();
    EXPECT_GT(empty, 0u);
    trelvane_queens_engine engine(manager);
    bdd queens = build_queens(engine, 7);
    EXPECT_GT(manager.node_count(), 10000u);
    // At least one bdd_node's worth of memory must be added for each node. The upper limit of 256
    // bytes per node also has to cover the fixed part, so it makes sense only with many nodes:
    // above 10000 it allows more than 2.5 MB.
    EXPECT_GE(manager.memory_bytes(), empty + manager.node_count() * sizeof(bdd_node));
    EXPECT_LT(manager.memory_bytes(), manager.node_count() * 256) << "a few tables, not more";
}

TEST_F(engine, CollectionKeepsVariablesAndWhatHandlesReach) {
    bdd kept = OR(AND(x, y), AND(z, w));
    std::vector<int> expected = truth_table(kept);
    std::size_t kept_nodes = manager.node_count();
    {
        bdd dropped = AND(OR(x, NOT(z)), OR(y, w));
        bdd chain = AND(x, AND(y, AND(z, w)));
        EXPECT_GT(manager.node_count(), kept_nodes);
    }
    // The end of the scope only dropped references; the nodes themselves stay in the table until a
    // collection.
    manager.Bdd_gc();
    EXPECT_GE(manager.node_count(), 4u);
    EXPECT_EQ(truth_table(kept), expected);
    std::size_t after = manager.node_count();
    manager.Bdd_gc();
    EXPECT_EQ(manager.node_count(), after) << "a second collection frees nothing";

    kept = bdd();
    manager.Bdd_gc();
    EXPECT_EQ(manager.node_count(), 4u) << "only the variables' own nodes remain";
}

TEST_F(engine, CollectionFreesWholeChainsHeldOnlyByGarbage) {
    std::size_t before = manager.node_count();
    bdd_node* inner = nullptr;
    {
        // The conjunction needs three new nodes, testing x, y and z; the complement of w shares
        // w's own node. Two steps down the then side lead from x to the node that tests z.
        bdd chain = AND(x, AND(y, AND(z, NOT(w))));
        inner = manager.Bdd_then(manager.Bdd_then(chain)).node();
        EXPECT_EQ(inner->reference_count, 1) << "held by its parent only";
        EXPECT_EQ(manager.node_count(), before + 3);
    }
    // Only the top node has lost its last reference at this point. The nodes below still count one
    // from their dead parent, so freeing a node must release its children and go on down the
    // chain. The pointer inner must not be followed after this.
    manager.Bdd_gc();
    EXPECT_EQ(manager.node_count(), before);
}

TEST_F(engine, GlobalIdsAreNeverReusedAfterCollection) {
    std::int64_t first;
    {
        bdd f = AND(x, y);
        first = manager.global_id_of(f.node());
    }
    manager.Bdd_gc();
    bdd again = AND(x, y);
    // The node for the same function was freed and made anew, and it gets a higher id than before,
    // so an id noted before a collection cannot come to mean another node.
    EXPECT_GT(manager.global_id_of(again.node()), first);
    EXPECT_EQ(truth_table(again), truth_table(AND(y, x)));
}

} // namespace
