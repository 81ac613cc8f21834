// The texts the manager keeps from one print to the next: the same text for a function
// printed again, texts per choice of operators and mode, and nothing stale once a
// collection has freed the nodes they were made for.
#include "engine_fixture.h"

#include <algorithm>
#include <vector>

namespace {

class kept_texts : public engine {
protected:
    std::string report_text(const bdd& f, int mode = 1) {
        return manager.Print_sop_to_String_pref_suff(" or ", " and ", "not ", "", f, "", "", mode);
    }
};

TEST_F(kept_texts, APrintedFunctionGivesTheSameTextAgain) {
    const bdd f = OR(AND(x, NOT(y)), z);
    const std::string first = report_text(f);
    EXPECT_EQ(report_text(f), first);
    EXPECT_EQ(report_text(NOT(f)), report_text(NOT(f)));
    EXPECT_NE(report_text(NOT(f)), first);
}

TEST_F(kept_texts, OperatorsAndModeAreTextsOfTheirOwn) {
    const bdd f = AND(x, NOT(y));
    EXPECT_EQ(report_text(f), "x and not y");
    EXPECT_EQ(manager.Print_sop_to_String_pref_suff("+", ".", "!", "", f, "", "", 1), "x.!y");
    EXPECT_EQ(manager.Print_sop_to_String_pref_suff(" or ", " and ", "not ", "", f, "<", ">", 1),
              "<x> and not <y>");
    EXPECT_EQ(report_text(f), "x and not y");
}

// Freed nodes are handed out again: a function built after the collection may sit where
// a printed one was, and must not be given the old text.
TEST_F(kept_texts, ACollectionForgetsTheTextsOfFreedNodes) {
    std::vector<const bdd_node*> printed;
    {
        for (const bdd& f : {AND(x, y), AND(y, z), AND(x, w), AND(z, w)}) {
            printed.push_back(f.node());
            report_text(f);
        }
    }
    manager.Bdd_gc();
    bool reused = false;
    for (const bdd& g : {OR(x, y), OR(y, z), OR(x, w), OR(z, w), OR(x, z), OR(y, w)}) {
        reused = reused || std::find(printed.begin(), printed.end(), g.node()) != printed.end();
        const std::string expected = manager.Name_var_by_bdd(manager.Bdd_if(g));
        EXPECT_EQ(report_text(g).rfind(expected, 0), 0u) << report_text(g);
        EXPECT_NE(report_text(g).find(" or "), std::string::npos) << report_text(g);
    }
    EXPECT_TRUE(reused) << "no freed node was reused: the case is not exercised";
}

} // namespace
