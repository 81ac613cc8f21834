// The plain-text report of one answer of the proof engine, written to the check's report
// file (docs/proof-report.md shows examples). Layout, one item per line:
//
//   CHECK PROPERTY: <output><property text>        as " IS ALWAYS TRUE"
//   CHECK: <check>                                  as "always-true"
//   METHOD: <ic3 | bmc | kind>
//   QUESTION: can a reachable transition give <output> the value <0 | 1>?
//   ANSWER: <one of those below>
//     yes, by a trace of <n> steps (<how it was found>), a shortest one
//     yes, by a trace of <n> steps (<how>), perhaps not a shortest one[: none of at most
//       <k> steps gives it]                        (on one line)
//     no, by an inductive invariant of <m> clauses (ic3, <f> frames)
//     no, by k-induction at depth <k>
//     NO COUNTEREXAMPLE UP TO <k>: no trace of at most <k> steps gives it
//     <output> never has a value: no .names block defines it, so no transition gives it 0 or 1
//   VERDICT: <VERIFIED | NOT VERIFIED | NO COUNTEREXAMPLE UP TO <k>>
//   (empty line)
// then for a trace (a step is one transition):
//   TRACE: <n> steps from the initial state, one transition each (STEP 0 to STEP <n - 1>),
//          replayed on the model's equations            (on one line)
//   STEP <t>                                        t from 0 to n - 1
//     registers: <name>=<0|1> ...                  the state at the start of step t
//     inputs: <name>=<0|1> ...                     inputs and signals without equation
//     outputs: <name>=<0|1|x> ...                  what step t gives; x: no value
//   END: <output>=<value> at step <n - 1>          or: <output> has no value at step 0
// or for k-induction, on one line:
//   INDUCTION: no trace of at most <k + 1> steps gives it, and no run of <k + 1> distinct
//     states (from any state) gives it at its last step only; checked with fresh solvers
// or for an invariant:
//   INVARIANT: <m> clauses over the registers, checked with a fresh solver
//     <literal> + <literal> ...                     one clause a line, "!" negates
// Names are the model's own; a line whose group is empty ends after its colon. An output
// without value gets a trace only in the reports of the always-checks, which it fails on
// every transition.
#pragma once

#include <iosfwd>

struct proof_answer;
struct proof_check;
class sequential_circuit;

void write_proof_report(std::ostream& out, const sequential_circuit& circuit,
                        const proof_check& check, const proof_answer& answer);

// "ic3", "bmc" or "kind".
const char* method_name(const proof_answer& answer);
