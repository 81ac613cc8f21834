// trelvane-check on AIGER models: every method reads them, and --witness writes the
// always-false answers of their properties, whichever method found them.
#include <gtest/gtest.h>

#include <sstream>

#include "command_fixture.h"

namespace {

namespace fs = std::filesystem;

class AigerCommand : public CheckCommand {
protected:
    command_result run(const std::string& arguments) {
        std::istringstream words(arguments);
        std::vector<std::string> list;
        for (std::string word; words >> word;)
            list.push_back(word);
        return CheckCommand::run(list);
    }
};

// a' = x, b' = a, both from 0; b0 = a & b & x needs x = 1 on three steps; b1 is never 1.
const char* const shift_model =
    "aag 5 1 2 0 2 2\n2\n4 2 0\n6 4 0\n10\n0\n8 4 6\n10 8 2\ni0 x\nb1 never\n";

TEST_F(AigerCommand, WitnessesOfEveryMethod) {
    write_file(dir / "shift.aag", shift_model);
    for (const char* method : {"bmc", "ic3", "explore", "auto"}) {
        for (const char* jobs : {"1", "2"}) {
            SCOPED_TRACE(std::string(method) + " -j " + jobs);
            const command_result result = run(std::string("-c always-false --witness w.txt -j ") +
                                              jobs + " --method " + method + " shift.aag");
            // Bounded model checking cannot prove b1: it has no witness.
            const bool bounded = std::string(method) == "bmc";
            EXPECT_EQ(result.status, bounded ? 1 : 3) << result.err;
            EXPECT_EQ(read_file(dir / "w.txt"),
                      std::string("1\nb0\n00\n1\n1\n1\n.\n") + (bounded ? "" : "0\nb1\n.\n"));
            // Only the witness file is left.
            for (const auto& entry : fs::directory_iterator(dir))
                EXPECT_EQ(entry.path().string().find(".part"), std::string::npos);
        }
    }
}

TEST_F(AigerCommand, BinaryFileWithEveryCheck) {
    // The same model in binary form: latches 4 (next 2) and 6 (next 4), gates 8 and 10.
    write_file(dir / "shift.aig", "aig 5 1 2 0 2 2\n2\n4\n10\n0\n\x02\x02\x02\x06");
    const command_result result = run("--method ic3 shift.aig");
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_EQ(without_times(result.out),
              "b0  always-true            NOT VERIFIED  ic3  trace 1 steps  T s\n"
              "b0  always-false           NOT VERIFIED  ic3  trace 3 steps  T s\n"
              "b0  exists-true            VERIFIED      ic3  trace 3 steps  T s\n"
              "b0  exists-false           VERIFIED      ic3  trace 1 steps  T s\n"
              "b1  always-true            NOT VERIFIED  ic3  trace 1 steps  T s\n"
              "b1  always-false           VERIFIED      ic3  invariant 0 clauses  frames 2  T s\n"
              "b1  exists-true            NOT VERIFIED  ic3  invariant 0 clauses  frames 2  T s\n"
              "b1  exists-false           VERIFIED      ic3  trace 1 steps  T s\n");
}

// Input x, latch a' = x; x_low = !x; b0 = a; the constraint keeps x at 0. Every step
// counts only where x is 0: a stays 0 and x_low is always 1.
const char* const constrained_model = "aag 2 1 1 1 0 1 1\n2\n4 2\n3\n4\n3\ni0 x\nl0 a\no0 x_low\n";

TEST_F(AigerCommand, ConstraintsRestrictEveryStepOfTheProofEngine) {
    write_file(dir / "constrained.aag", constrained_model);
    const std::string by_ic3 =
        "b0     always-true            NOT VERIFIED  ic3  trace 1 steps  T s\n"
        "b0     always-false           VERIFIED      ic3  invariant 1 clauses  frames 2  T s\n"
        "b0     exists-true            NOT VERIFIED  ic3  invariant 1 clauses  frames 2  T s\n"
        "b0     exists-false           VERIFIED      ic3  trace 1 steps  T s\n"
        "x_low  always-true            VERIFIED      ic3  invariant 1 clauses  frames 2  T s\n"
        "x_low  always-false           NOT VERIFIED  ic3  trace 1 steps  T s\n"
        "x_low  exists-true            VERIFIED      ic3  trace 1 steps  T s\n"
        "x_low  exists-false           NOT VERIFIED  ic3  invariant 1 clauses  frames 2  T s\n";
    const std::string by_kind =
        "b0     always-true            NOT VERIFIED  kind  trace 1 steps  T s\n"
        "b0     always-false           VERIFIED      kind  T s\n"
        "b0     exists-true            NOT VERIFIED  kind  T s\n"
        "b0     exists-false           VERIFIED      kind  trace 1 steps  T s\n"
        "x_low  always-true            VERIFIED      kind  T s\n"
        "x_low  always-false           NOT VERIFIED  kind  trace 1 steps  T s\n"
        "x_low  exists-true            VERIFIED      kind  trace 1 steps  T s\n"
        "x_low  exists-false           NOT VERIFIED  kind  T s\n";
    const std::string either; // auto: the line of one or the other, check by check
    // In the race of auto, exploration stops at once; each check is answered by k-induction,
    // in its lane, or by IC3, whichever is first.
    for (const auto& [method, answers] : {std::pair<const char*, const std::string&>{"ic3", by_ic3},
                                          {"kind", by_kind},
                                          {"auto", either}}) {
        SCOPED_TRACE(method);
        const command_result result =
            run(std::string("--witness w.txt --method ") + method + " constrained.aag");
        EXPECT_EQ(result.status, 3) << result.err;
        if (&answers == &either) {
            EXPECT_TRUE(lines_from_either(without_times(result.out), by_kind, by_ic3))
                << result.out;
        } else {
            EXPECT_EQ(without_times(result.out), answers);
        }
        EXPECT_EQ(read_file(dir / "w.txt"), "0\nb0\n.\n");
    }
}

TEST_F(AigerCommand, ExplorationStopsOnConstraints) {
    write_file(dir / "constrained.aag", constrained_model);
    const command_result result = run("-c always-false constrained.aag");
    EXPECT_EQ(result.status, 1) << result.err;
    const std::string why = "the model has 1 invariant constraint: exploration does not read "
                            "them. --method ic3 decides this check.";
    EXPECT_EQ(without_times(result.out),
              "b0     always-false           STOPPED       findings 0  states 0  T s  " + why +
                  "\nx_low  always-false           STOPPED       findings 0  states 0  T s  " +
                  why + "\n");
}

TEST_F(AigerCommand, MalformedFileExitsWithItsReason) {
    write_file(dir / "bad.aag", "aag 1 1 0 1 0\n2\n4\n");
    const command_result result = run("bad.aag");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "bad.aag: line 3: literal 4 is out of range (the largest is 3)\n");
}

} // namespace
