// The backward check: its pass lines, its verdict in the corner cases, inputs that change
// from one step to the next, intermediate signals, and undefined signals.
#include <gtest/gtest.h>

#include "check/checks.h"
#include "test_model.h"
#include "text_file.h"

namespace {

// The tests wrap this in std::string before adding to it, because two C strings cannot be joined
// with +.
const char* const header = "CHECK PROPERTY: o IS ALWAYS FALSE (by backtrack approach)\n\n";
const char* const reached_line = "initial state reached: it exists a way to one or several "
                                 "states verifying the property ...\n";
const char* const not_reached_line = "No covering of initial state: property always false!\n";

// Returns 1 when the property is always false and 0 when the backward set meets the initial state.
// Each call must start the report afresh, since callers compare the complete file.
int backward(test_model& model) {
    return check_backward_always_false_property("backward.rst", model.automaton(), {},
                                                model.output("o"));
}

TEST(BackwardCheck, AConstantFalsePropertyIsAFixedPointAtOnce) {
    test_model model{{{"r", "d", 0}}, {"a"}, {"o"}};
    model.define("d", model.var("a"));
    model.define("o", model.manager()->Bdd_zero());
    // PASS 2 repeats the empty set of PASS 1. That is the fixed point, and an empty set cannot
    // contain the initial state.
    EXPECT_EQ(backward(model), 1);
    EXPECT_EQ(read_text_file("backward.rst"), std::string(header) + "PASS 1: Property= 0\n" +
                                                  "PASS 2: Property= 0\n" + not_reached_line);
}

TEST(BackwardCheck, AConstantTruePropertyWithoutRegistersMeetsTheInitialState) {
    // With no registers there is no state bit to constrain, so any property that some input can
    // satisfy meets the initial state.
    test_model model{{}, {"a"}, {"o"}};
    model.define("o", model.manager()->Bdd_one());
    EXPECT_EQ(backward(model), 0);
    EXPECT_EQ(read_text_file("backward.rst"), std::string(header) + "PASS 1: Property= 1\n" +
                                                  "PASS 2: Property= 1\n" + reached_line);
}

TEST(BackwardCheck, APropertyOfInputsOnlyMeetsTheInitialState) {
    test_model model{{{"r", "d", 0}}, {"a", "b"}, {"o"}};
    model.define("d", model.var("r"));
    model.define("o", model.manager()->Bdd_and(model.var("a"), model.var("b")));
    EXPECT_EQ(backward(model), 0);
    // PASS 1 shows the property as written. By PASS 2 the inputs have been quantified away: some a
    // and b make a . b true from every state, which leaves the constant 1.
    EXPECT_EQ(read_text_file("backward.rst"), std::string(header) + "PASS 1: Property= a . b\n" +
                                                  "PASS 2: Property= 1\n" + reached_line);
}

TEST(BackwardCheck, AnUnreachableStateIsNeverMet) {
    // A counter 0 -> 1 -> 2 -> 0 over r0 (low bit) and r1; o marks the unused value 3.
    test_model model{{{"r0", "n0", 0}, {"r1", "n1", 0}}, {}, {"o"}};
    bddpp_manager* m = model.manager();
    const bdd r0 = model.var("r0"), r1 = model.var("r1");
    // From 0 this gives n0 = 1, n1 = 0, hence 1; then 2; then 0 again. A predecessor of 3 would
    // need n0 and n1 together, that is !r0 . !r1 . r0, which is empty, so the backward set stays
    // at 3 and misses the start.
    model.define("n0", m->Bdd_and(m->Bdd_not(r0), m->Bdd_not(r1)));
    model.define("n1", r0);
    model.define("o", m->Bdd_and(r0, r1));
    EXPECT_EQ(backward(model), 1);
}

TEST(BackwardCheck, InputsMayChangeFromOneStepToTheNext) {
    // o becomes true after a = 1 then a = 0.
    test_model model{{{"r1", "n1", 0}, {"r2", "n2", 0}}, {"a"}, {"o"}};
    bddpp_manager* m = model.manager();
    // Going back from r2 gives r1 . !a, then a for the step before. The input must be quantified
    // between steps: keeping one a for both would give a . !a and lose the real path.
    model.define("n1", model.var("a"));
    model.define("n2", m->Bdd_and(model.var("r1"), m->Bdd_not(model.var("a"))));
    model.define("o", model.var("r2"));
    EXPECT_EQ(backward(model), 0);
    const std::string report = read_text_file("backward.rst");
    // Keeps only the last pass line and the verdict, so the wording of the earlier passes is not
    // fixed by this test.
    EXPECT_EQ(report.substr(report.rfind("PASS")),
              std::string("PASS 3: Property= r1 + !r1 . r2 + !r1 . !r2 . a\n") + reached_line);
}

TEST(BackwardCheck, IntermediateSignalsAreReplacedByTheirEquations) {
    // g = r, and r stays 0 forever: o = g is always false.
    test_model model{{{"r", "d", 0}}, {}, {"o"}, {"g"}};
    model.define("d", model.var("r"));
    model.define("g", model.var("r"));
    model.define("o", model.var("g"));
    EXPECT_EQ(backward(model), 1);
    // The report shows r, not g, because the local is substituted before the first pass is
    // written. The set r is its own predecessor and excludes the initial value 0.
    EXPECT_EQ(read_text_file("backward.rst"), std::string(header) + "PASS 1: Property= r\n" +
                                                  "PASS 2: Property= r\n" + not_reached_line);
}

TEST(BackwardCheck, ARegisterWithoutNextStateEquationTakesAnyValue) {
    test_model model{{{"r", "d", 0}}, {}, {"o"}};
    // d has no equation and is treated as free, so r can become 1 from the initial state and the
    // verdict is 0.
    model.define("o", model.var("r"));
    EXPECT_EQ(backward(model), 0);
}

TEST(BackwardCheck, AnUndefinedPropertyStandsForItself) {
    test_model model{{{"r", "d", 0}}, {}, {"o"}};
    model.define("d", model.var("r"));
    check_run run;
    int passes = 0;
    run.progress = [&passes](long, std::size_t) { ++passes; };
    EXPECT_EQ(check_backward_always_false_property("backward.rst", model.automaton(), {}, 0, &run),
              0);
    // One progress call goes with two PASS lines: the callback does not fire once per line of the
    // report.
    EXPECT_EQ(passes, 1);
    // The undefined o behaves like a free input: printed under its own name at first, then
    // quantified away to 1.
    EXPECT_EQ(read_text_file("backward.rst"), std::string(header) + "PASS 1: Property= o\n" +
                                                  "PASS 2: Property= 1\n" + reached_line);
}

TEST(BackwardCheck, InitialStateTestReducesTheSetByTheInitialValues) {
    bddpp_manager m;
    const bdd r0 = m.New_var_last("r0"), r1 = m.New_var_last("r1"), a = m.New_var_last("a");
    // The initial state is r0 = 0, r1 = 1, and a is left free. Under these values !r0 . a reduces
    // to a, which some input satisfies, so it meets; r0 + !r1 reduces to 0, so it does not.
    const bdd initial = m.Bdd_and(m.Bdd_not(r0), r1);
    struct set_case {
        bdd set;
        int meets;
    };
    for (const set_case& c :
         {set_case{r1, 1}, set_case{r0, 0}, set_case{m.Bdd_one(), 1}, set_case{m.Bdd_zero(), 0},
          set_case{m.Bdd_and(m.Bdd_not(r0), a), 1}, set_case{m.Bdd_or(r0, m.Bdd_not(r1)), 0}}) {
        EXPECT_EQ(check_backward_initial_state(&m, initial, c.set), c.meets);
    }
    // A constant true initial state reduces nothing, and the set a still counts as met because it
    // is not empty.
    EXPECT_EQ(check_backward_initial_state(&m, m.Bdd_one(), a), 1);
}

} // namespace
