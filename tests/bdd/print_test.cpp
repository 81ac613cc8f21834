// Sums of products in modes 0, 1 and 2, product texts, structure dumps, names of top
// variables and the diagnostic form, all compared as exact texts.
#include "engine_fixture.h"

#include <list>
#include <memory>

namespace {

// Compares the printed forms of bdds with exact texts: sums of products in each mode, single
// products, structure dumps, names of top variables and the diagnostic form. An operator set holds
// the strings that text() hands to the manager along with function, mode, prefix and suffix, while
// products() fetches the same covers as lists, without any formatting. Calls that end the process
// are checked with EXPECT_EXIT, which runs them in a child process and matches exit code and
// message.
struct operators {
    const char* or_text;
    const char* and_text;
    const char* not_text;
    // Written after the name of a negated variable, as the bracket in ~(x); sets whose negation is
    // a plain sign or word leave it empty.
    const char* not_close;
};
const operators report{" or ", " and ", "not ", ""};
const operators listing{" + ", " * ", "!", ""};
const operators trace{"+", ".", "!", ""};
const operators wrapped{" | ", " & ", "~(", ")"};

class printing : public engine {
protected:
    // Prefix and suffix enclose the bare variable name and stay inside the negation, giving "not
    // <y>" and not "<not y>".
    std::string text(const operators& o, const bdd& f, int mode, const char* prefix = "",
                     const char* suffix = "") {
        return manager.Print_sop_to_String_pref_suff(o.or_text, o.and_text, o.not_text, o.not_close,
                                                     f, prefix, suffix, mode);
    }
    std::vector<bdd> products(const bdd& f, int mode) {
        // Starts with TRUE in the list, so the cases that expect no products also prove that old
        // content is removed.
        std::list<bdd> list{manager.Bdd_one()};
        manager.Bdd_sop(f, list, mode);
        return {list.begin(), list.end()};
    }
};

TEST_F(printing, SumsOfProducts) {
    bdd x_and_y_or_z = OR(AND(x, y), z);
    struct row {
        const char* name;
        operators o;
        bdd f;
        int mode;
        std::string expected;
    };
    // Mode 0 prints one product per path to TRUE, then branch first: x y or z has the paths x y, x
    // !y z and !x z. Mode 1 drops literals that are not needed, so the last two both become z and
    // one of them remains. In the same way !x or y has the paths x y and !x, and the first shrinks
    // to y. Literals follow the variable order and not the order of the AND calls, hence x.!z.w
    // for a product built from w inwards.
    const row rows[] = {
        {"product", report, AND(x, NOT(y)), 0, "x and not y"},
        {"path cover", report, x_and_y_or_z, 0, "x and y or x and not y and z or not x and z"},
        {"expanded cover", report, x_and_y_or_z, 1, "x and y or z"},
        {"prime cover", report, x_and_y_or_z, 2, "x and y or z"},
        {"expansion drops x", listing, OR(NOT(x), y), 1, "y + !x"},
        {"path cover of the same", listing, OR(NOT(x), y), 0, "x * y + !x"},
        {"single negative literal", report, NOT(x), 1, "not x"},
        {"single negative literal, listing", listing, NOT(x), 1, "!x"},
        {"single negative literal, trace", trace, NOT(x), 2, "!x"},
        {"closing string", wrapped, OR(AND(NOT(x), w), y), 1, "y | ~(x) & w"},
        {"order of the variables", trace, AND(w, AND(NOT(z), x)), 0, "x.!z.w"},
        {"no or for one product", trace, AND(y, z), 1, "y.z"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(text(r.o, r.f, r.mode), r.expected) << r.name;
    }
    EXPECT_EQ(text(report, AND(x, NOT(y)), 0, "<", ">"), "<x> and not <y>");
}

TEST_F(printing, ConstantsInEveryMode) {
    // 7 is not one of the modes 0 to 2; for constants it has to give the same texts as they do.
    for (int mode : {0, 1, 2, 7}) {
        EXPECT_EQ(text(report, manager.Bdd_zero(), mode), "0") << mode;
        EXPECT_EQ(text(report, manager.Bdd_one(), mode), "1") << mode;
    }
    EXPECT_EQ(products(manager.Bdd_zero(), 0).size(), 0u);
    // Mode 1 returns FALSE as a list holding FALSE itself, whereas modes 0 and 2 return no
    // product. The printed text is "0" either way, so only the lists show the difference.
    EXPECT_EQ(products(manager.Bdd_zero(), 1), std::vector<bdd>{manager.Bdd_zero()});
    EXPECT_EQ(products(manager.Bdd_zero(), 2).size(), 0u);
    EXPECT_EQ(products(manager.Bdd_one(), 0), std::vector<bdd>{manager.Bdd_one()});
    EXPECT_EQ(
        manager.Print_product_to_String_pref_suff(" and ", "not ", "", manager.Bdd_one(), "", ""),
        "1");
    EXPECT_EQ(
        manager.Print_product_to_String_pref_suff(" and ", "not ", "", manager.Bdd_zero(), "", ""),
        "0");
}

TEST_F(printing, ExpandedCoverDropsTheRedundantProductFirstFound) {
    bdd f = OR(AND(x, y), z);
    EXPECT_EQ(products(f, 0),
              (std::vector<bdd>{AND(x, y), AND(x, AND(NOT(y), z)), AND(NOT(x), z)}));
    EXPECT_EQ(products(f, 1), (std::vector<bdd>{AND(x, y), z}));
    // An unknown mode falls back to the path cover of mode 0.
    EXPECT_EQ(products(f, 7), products(f, 0));
}

TEST_F(printing, PrintSopWritesWithoutLineEnd) {
    std::ostringstream out;
    // The paths are x and !x !w; mode 1 shortens the second to !w.
    manager.Print_sop(" or ", " and ", "not ", "", out, OR(x, NOT(w)), 1);
    EXPECT_EQ(out.str(), "x or not w");
    std::ostringstream debug;
    Print_debug_bdd(debug, OR(AND(x, y), z));
    // The debug form keeps all three paths, so it matches mode 0 with operators of its own, and it
    // ends without a line break as well.
    EXPECT_EQ(debug.str(), "x . y + x . !y . z + !x . z");
}

TEST_F(printing, StructureDumps) {
    struct row {
        const char* name;
        bdd f;
        std::string expected;
    };
    // Nodes are numbered from 0 in the order they are met, then branch first, and the constant has
    // index -1. FALSE appears as not( 1 ) because it is the negated link to the one constant node.
    // In the shared row the then side is y z and the else side its negation, which is the same
    // node under a negated link, so the dump refers back to node 1 instead of printing it again.
    const row rows[] = {
        {"negative literal", NOT(x), "not(\n     x (node: 0,index: 0)\n   )\n"},
        {"constant", manager.Bdd_one(), "1 (node: 0,index: -1)\n"},
        {"conjunction", AND(x, y),
         "if x (node: 0,index: 0)\n"
         "  y (node: 1,index: 1)\n"
         "else (not x)\n"
         "  not(\n"
         "      1 (node: 2,index: -1)\n"
         "     )\n"},
        {"shared node", manager.Bdd_xnor(x, AND(y, z)),
         "if x (node: 0,index: 0)\n"
         "  if y (node: 1,index: 1)\n"
         "    z (node: 2,index: 2)\n"
         "  else (not y)\n"
         "    not(\n"
         "        1 (node: 3,index: -1)\n"
         "       )\n"
         "else (not x)\n"
         "  not(\n"
         "      already found node: 1\n"
         "     )\n"},
        {"normal else edge", NOT(AND(NOT(x), y)),
         "if x (node: 0,index: 0)\n"
         "  1 (node: 1,index: -1)\n"
         "else (not x)\n"
         "  not(\n"
         "      y (node: 2,index: 1)\n"
         "     )\n"},
    };
    for (const row& r : rows) {
        std::ostringstream out;
        manager.Print_bdd_structure(out, r.f);
        EXPECT_EQ(out.str(), r.expected) << r.name;
        // A second dump has to start at 0 again; visit state left behind by the first would show
        // as other numbers or as nodes "already found".
        std::ostringstream again;
        manager.Print_bdd_structure(again, r.f);
        EXPECT_EQ(again.str(), r.expected) << r.name << ", printed twice";
    }
}

TEST_F(printing, NamesOfTopVariables) {
    EXPECT_EQ(manager.Name_var_by_bdd(x), "x");
    // The top variable does not depend on negation, so the negated sum is named after z.
    EXPECT_EQ(manager.Name_var_by_bdd(NOT(OR(z, w))), "z");
    EXPECT_EQ(manager.Name_var_by_bdd(manager.Bdd_one()), "1");
    EXPECT_EQ(manager.Name_var_by_bdd(manager.Bdd_zero()), "0");
    // Index -2 is neither a variable (0 and up) nor the constant (-1), which forces the error
    // branch. The pointer is declared before the handle, so the node outlives the handle that
    // refers to it.
    auto odd = std::make_unique<bdd_node>(-2, 1, 1, nullptr, nullptr);
    bdd wrong(&manager, 1, odd.get());
    // The message contains addresses that change from run to run, so the expected text is taken
    // from the handle itself.
    std::ostringstream form;
    form << wrong;
    EXPECT_EXIT(manager.Name_var_by_bdd(wrong), testing::ExitedWithCode(1),
                exactly("error in bddpp_manager::Name_var_by_bdd()\nbdd defined by: " + form.str() +
                        ", is not correct ...\n(typebdd = -2)\n"));
}

TEST_F(printing, DiagnosticForm) {
    bdd f = AND(x, y);
    std::ostringstream out;
    out << NOT(f);
    // Negation changes only the link to -1; the node address is still that of f. The signature is
    // printed in decimal, here 6291456 + 2 = 6291458.
    EXPECT_EQ(out.str(), "adr manager= " + address(&manager) +
                             ", link type =-1, adr node= " + address(f.node()) +
                             ", node signature: " + std::to_string((3 << 21) | (1 << 1)));
    std::ostringstream empty;
    empty << bdd();
    // Without a node there is no signature, but the separator after the address is still written.
    EXPECT_EQ(empty.str(), "adr manager= " + address(nullptr) +
                               ", link type =0, adr node= " + address(nullptr) + ", ");
}

TEST_F(printing, SopOfAnotherManagerEndsTheProcess) {
    std::list<bdd> list;
    // A foreign handle ends the process here with exit code 1, so a caller gets no error value to
    // test.
    EXPECT_EXIT(manager.Bdd_sop(stranger, list, 0), testing::ExitedWithCode(1),
                exactly(refusal("Bdd_sop", stranger)));
}

} // namespace
