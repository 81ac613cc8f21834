// The exact texts of the report of an answer (a trace, an invariant, a bounded search, an
// output without value) and of a waveform, which a waveform tool reads back.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "blif/load.h"
#include "proof/circuit.h"
#include "proof/proof_check.h"
#include "proof/report.h"
#include "proof/session.h"
#include "proof/simulation.h"
#include "proof/vcd.h"
#include "table_model.h"

namespace {

// Compares the text that write_proof_report and write_vcd produce with whole expected strings, so
// a change of one space or line break fails a test. Some answers are filled in by hand, which
// fixes the verdict, method and bounds without running a proof; the output without value goes
// through a real proof_session. Traces come from run_of or from the session's witness, and each
// waveform is also written to disk and converted by vcd2fst, whose exit status must be 0. The
// check passed to report_of must be a name that proof_check_named knows, since the result is
// dereferenced at once.
std::string report_of(const sequential_circuit& circuit, const char* check,
                      const proof_answer& answer) {
    std::ostringstream text;
    write_proof_report(text, circuit, *proof_check_named(check), answer);
    return text.str();
}

TEST(Report, TraceStepByStep) {
    std::unique_ptr<test_model> model = build_table_model(enabled_counter());
    const sequential_circuit circuit(*model->automaton());
    proof_answer answer;
    answer.output = 0;
    answer.value = true;
    answer.method = proof_method::bmc;
    answer.verdict = reach_verdict::reachable;
    answer.found_by = "bounded model checking";
    // One row per step, one value per input. Three steps with i0=1 take the count from 0 to 3, and
    // the fourth shows three=1. Its input can be 0 because the output depends on the count alone.
    answer.witness = run_of(circuit, {{true}, {true}, {true}, {false}});
    answer.shortest = true;
    // The registers print with the low bit first, so count 1 reads r0=1 r1=0 and count 2 reads
    // r0=0 r1=1. Steps are numbered from 0, hence 4 steps end at step 3.
    EXPECT_EQ(report_of(circuit, "exists-true", answer),
              "CHECK PROPERTY: three EXISTS AS TRUE\n"
              "CHECK: exists-true\n"
              "METHOD: bmc\n"
              "QUESTION: can a reachable transition give three the value 1?\n"
              "ANSWER: yes, by a trace of 4 steps (bounded model checking), a shortest one\n"
              "VERDICT: VERIFIED\n"
              "\n"
              "TRACE: 4 steps from the initial state, one transition each (STEP 0 to STEP 3), "
              "replayed on the model's equations\n"
              "STEP 0\n"
              "  registers: r0=0 r1=0\n"
              "  inputs: i0=1\n"
              "  outputs: three=0\n"
              "STEP 1\n"
              "  registers: r0=1 r1=0\n"
              "  inputs: i0=1\n"
              "  outputs: three=0\n"
              "STEP 2\n"
              "  registers: r0=0 r1=1\n"
              "  inputs: i0=1\n"
              "  outputs: three=0\n"
              "STEP 3\n"
              "  registers: r0=1 r1=1\n"
              "  inputs: i0=0\n"
              "  outputs: three=1\n"
              "END: three=1 at step 3\n");

    // A trace that shortening could not finish with says how far it got.
    answer.method = proof_method::ic3;
    answer.found_by = "ic3";
    answer.shortest = false;
    // A bound of 0 means that no length was ruled out, so the sentence ends after "shortest one";
    // a bound of 2 adds the clause about at most 2 steps. Only this line is searched for, as the
    // trace below it stays the same.
    for (const auto& [ruled_out, text] :
         {std::pair<int, const char*>{0, "ANSWER: yes, by a trace of 4 steps (ic3), perhaps not a "
                                         "shortest one\n"},
          {2, "ANSWER: yes, by a trace of 4 steps (ic3), perhaps not a shortest one: none of at "
              "most 2 steps gives it\n"}}) {
        answer.shorter_ruled_out = ruled_out;
        EXPECT_NE(report_of(circuit, "exists-true", answer).find(text), std::string::npos) << text;
    }
}

// Two ways to find no trace for the same output: a proof, which prints its invariant, and a
// bounded search, which claims nothing beyond its bound and has no section after the verdict.
TEST(Report, InvariantAndBoundedSearch) {
    std::unique_ptr<test_model> model = build_table_model(decade_counter());
    const sequential_circuit circuit(*model->automaton());
    proof_answer proof;
    proof.value = true;
    proof.verdict = reach_verdict::unreachable;
    proof.found_by = "ic3";
    proof.frames = 3;
    // Each pair is a register number and the value that makes the literal true, so {1, false}
    // prints as !r1. Together the clauses allow exactly the counts 0 to 9: with r3=1 both r1 and
    // r2 must be 0, which leaves 8 and 9. Count 12 has r2=r3=1 and breaks the second clause.
    proof.invariant = {{{1, false}, {3, false}}, {{2, false}, {3, false}}};
    const std::string question = "CHECK PROPERTY: twelve IS ALWAYS FALSE\n"
                                 "CHECK: always-false\n";
    // The method is left at its default here, and the expected text shows it as ic3.
    EXPECT_EQ(report_of(circuit, "always-false", proof),
              question + "METHOD: ic3\n"
                         "QUESTION: can a reachable transition give twelve the value 1?\n"
                         "ANSWER: no, by an inductive invariant of 2 clauses (ic3, 3 frames)\n"
                         "VERDICT: VERIFIED\n"
                         "\n"
                         "INVARIANT: 2 clauses over the registers, checked with a fresh solver\n"
                         "  !r1 + !r3\n"
                         "  !r2 + !r3\n");

    proof_answer bounded;
    bounded.value = true;
    bounded.method = proof_method::bmc;
    bounded.verdict = reach_verdict::bounded;
    // The bound appears in both the answer and the verdict, so that neither line can be read as a
    // full proof.
    bounded.bound = 50;
    EXPECT_EQ(report_of(circuit, "always-false", bounded),
              question + "METHOD: bmc\n"
                         "QUESTION: can a reachable transition give twelve the value 1?\n"
                         "ANSWER: NO COUNTEREXAMPLE UP TO 50: no trace of at most 50 steps "
                         "gives it\n"
                         "VERDICT: NO COUNTEREXAMPLE UP TO 50\n"
                         "\n");
}

TEST(Waveform, OneSignalPerNameReadByTheWaveformTool) {
    // q is both a register and an output: one signal.
    std::ofstream("registered.blif") << ".model ro\n.inputs a\n.outputs q y\n.latch a q 0\n"
                                        ".names q a y\n11 1\n.end\n";
    // The stream that wrote the file was a temporary, destroyed at the end of its statement, so
    // the text is flushed and closed before the loader opens it. The same holds for the .vcd files
    // handed to vcd2fst.
    blif_load_result model = load_blif_model("registered.blif");
    ASSERT_TRUE(model.loaded);
    const sequential_circuit circuit(*model.automaton);
    std::ostringstream text;
    write_vcd(text, circuit, run_of(circuit, {{true}, {true}}), "ro");
    // With a=1 throughout, q goes from 0 to 1 and y, which is q and a, follows it. Time #0 dumps
    // every signal; #1 lists only changes, so a is absent there. The closing #2 gives the last
    // step its duration.
    EXPECT_EQ(text.str(), "$version trelvane-check $end\n"
                          "$timescale 1ns $end\n"
                          "$scope module ro $end\n"
                          "$var wire 1 ! q $end\n"
                          "$var wire 1 \" a $end\n"
                          "$var wire 1 # y $end\n"
                          "$upscope $end\n"
                          "$enddefinitions $end\n"
                          "#0\n"
                          "$dumpvars\n"
                          "0!\n"
                          "1\"\n"
                          "0#\n"
                          "$end\n"
                          "#1\n"
                          "1!\n"
                          "1#\n"
                          "#2\n");
    std::ofstream("registered.vcd") << text.str();
    // The call returns a wait status, not an exit code, so WIFEXITED must hold before WEXITSTATUS
    // means anything. A missing tool also fails here, since the shell then exits with a nonzero
    // status.
    const int status = std::system("vcd2fst registered.vcd registered.fst >vcd2fst.log 2>&1");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "vcd2fst (package gtkwave)";
}

TEST(Report, AnOutputWithoutValue) {
    // o1 has no .names block: it never has a value.
    std::ofstream("no_value.blif") << ".model m\n.inputs i1\n.outputs o0 o1\n.names i1 o0\n- 0\n"
                                      ".end\n";
    blif_load_result model = load_blif_model("no_value.blif");
    ASSERT_TRUE(model.loaded);
    proof_session session(*model.automaton);
    const sequential_circuit& circuit = session.circuit();
    // Output 1 is o1. The one answer serves both reports below, because always-true and
    // exists-false ask the same question, whether o1 can be 0; the check alone decides if the
    // trace is printed.
    const proof_answer& never_zero = session.answer(1, false, proof_method::ic3);
    // Shared by both reports, as the verdict is NOT VERIFIED either way: a missing value satisfies
    // neither "always 1" nor "sometimes 0".
    const std::string answer = "ANSWER: o1 never has a value: no .names block defines it, so no "
                               "transition gives it 0 or 1\n"
                               "VERDICT: NOT VERIFIED\n\n";
    // Every transition is a bad case of always-true: the first one is shown.
    EXPECT_EQ(report_of(circuit, "always-true", never_zero),
              "CHECK PROPERTY: o1 IS ALWAYS TRUE\n"
              "CHECK: always-true\n"
              "METHOD: ic3\n"
              "QUESTION: can a reachable transition give o1 the value 0?\n" +
                  answer +
                  "TRACE: 1 steps from the initial state, one transition each (STEP 0 to STEP 0), "
                  "replayed on the model's equations\n"
                  "STEP 0\n"
                  "  registers:\n"
                  "  inputs: i1=0\n"
                  "  outputs: o0=0 o1=x\n"
                  "END: o1 has no value at step 0\n");
    // No transition is a good case of exists-false: nothing to show.
    EXPECT_EQ(report_of(circuit, "exists-false", never_zero),
              "CHECK PROPERTY: o1 EXISTS AS FALSE\n"
              "CHECK: exists-false\n"
              "METHOD: ic3\n"
              "QUESTION: can a reachable transition give o1 the value 0?\n" +
                  answer);

    std::ostringstream text;
    write_vcd(text, circuit, never_zero.witness, "m");
    // The model has no registers, so the input takes the first identifier. The witness has one
    // step, hence a single dump and the closing #1, and o1 is written as x rather than left out.
    EXPECT_EQ(text.str(), "$version trelvane-check $end\n"
                          "$timescale 1ns $end\n"
                          "$scope module m $end\n"
                          "$var wire 1 ! i1 $end\n"
                          "$var wire 1 \" o0 $end\n"
                          "$var wire 1 # o1 $end\n"
                          "$upscope $end\n"
                          "$enddefinitions $end\n"
                          "#0\n"
                          "$dumpvars\n"
                          "0!\n"
                          "0\"\n"
                          "x#\n"
                          "$end\n"
                          "#1\n");
    std::ofstream("no_value.vcd") << text.str();
    // Checks that the converter also accepts a signal whose only value is x.
    const int status = std::system("vcd2fst no_value.vcd no_value.fst >vcd2fst.log 2>&1");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "vcd2fst (package gtkwave)";
}

} // namespace
