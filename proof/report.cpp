// Writing of the text report of one answer.
#include "proof/report.h"

#include <ostream>

#include "netlist/reset.h"
#include "proof/circuit.h"
#include "proof/proof_check.h"
#include "proof/session.h"

namespace {

// The bounded text is unfinished by itself: the caller appends the bound after it.
const char* verdict_text(check_verdict verdict) {
    switch (verdict) {
    case check_verdict::verified:
        return "VERIFIED";
    case check_verdict::not_verified:
        return "NOT VERIFIED";
    case check_verdict::bounded:
        break;
    }
    return "NO COUNTEREXAMPLE UP TO";
}

// The counter of reset steps is no register of the design.
template <typename Names>
void write_values(std::ostream& out, const char* group, const Names& names,
                  const std::vector<bool>& values) {
    // Values and names are paired by position, and the values set the length, so there must be at
    // least as many names as values.
    out << "  " << group << ':';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (is_reset_counter(names[i].name)) {
            continue;
        }
        out << ' ' << names[i].name << '=' << (values[i] ? '1' : '0');
    }
    out << '\n';
}

void write_outputs(std::ostream& out, const sequential_circuit& circuit,
                   const std::vector<bool>& values) {
    out << "  outputs:";
    for (std::size_t j = 0; j < values.size(); ++j) {
        const circuit_output& output = circuit.outputs()[j];
        // An output without equation prints as x whatever the trace stores for it, since the
        // replay does not check that value.
        out << ' ' << output.name << '=' << (!output.has_value ? 'x' : values[j] ? '1' : '0');
    }
    out << '\n';
}

// The reset steps are the first ones of the witness and are split off here. With 7 steps of which
// 2 are reset steps, the heading counts 5 steps, STEP 0 to STEP 4, after RESET STEP 1 and RESET
// STEP 2.
void write_trace(std::ostream& out, const sequential_circuit& circuit, const proof_answer& answer) {
    const std::vector<trace_step>& all_steps = answer.witness.steps;
    const auto reset_steps = static_cast<std::size_t>(answer.witness.reset_steps);
    // Steps are numbered from the first state after reset; the reset steps come before.
    const std::vector<trace_step> steps(all_steps.begin() + static_cast<long>(reset_steps),
                                        all_steps.end());
    out << "TRACE: " << steps.size();
    if (reset_steps > 0) {
        out << " steps from the state after " << reset_steps << " reset step"
            << (reset_steps == 1 ? "" : "s");
    } else {
        out << " steps from the initial state";
    }
    // At least one step must follow the reset steps: the size is unsigned, so subtracting 1 from 0
    // would wrap to a huge number.
    out << ", one transition each (STEP 0 to STEP " << steps.size() - 1
        << "), replayed on the model's equations\n";
    for (std::size_t t = 0; t < reset_steps; ++t) {
        out << "RESET STEP " << t + 1 << '\n';
        write_values(out, "registers", circuit.registers(), all_steps[t].registers);
        write_values(out, "inputs", circuit.free_signals(), all_steps[t].free_values);
        write_outputs(out, circuit, all_steps[t].outputs);
    }
    for (std::size_t t = 0; t < steps.size(); ++t) {
        out << "STEP " << t << '\n';
        write_values(out, "registers", circuit.registers(), steps[t].registers);
        write_values(out, "inputs", circuit.free_signals(), steps[t].free_values);
        write_outputs(out, circuit, steps[t].outputs);
    }
    const std::string& output = circuit.outputs()[answer.output].name;
    // Here the trace shows a transition that leaves the output without a value, so there is no
    // sought value to print.
    if (answer.verdict == reach_verdict::no_value) {
        out << "END: " << output << " has no value at step " << steps.size() - 1 << '\n';
    } else {
        out << "END: " << output << '=' << (answer.value ? 1 : 0) << " at step " << steps.size() - 1
            << '\n';
    }
}

// Each line is one clause, a disjunction written with + between its literals, and ! marks a
// register that must be 0. A clause with a at 1 and b at 0 prints as a + !b.
void write_invariant(std::ostream& out, const sequential_circuit& circuit,
                     const proof_answer& answer) {
    out << "INVARIANT: " << answer.invariant.size()
        << " clauses over the registers, checked with a fresh solver\n";
    for (const invariant_clause& clause : answer.invariant) {
        out << ' ';
        const char* separator = " ";
        for (const register_literal& literal : clause) {
            out << separator << (literal.value ? "" : "!")
                << circuit.registers()[literal.register_number].name;
            separator = " + ";
        }
        out << '\n';
    }
}

} // namespace

const char* method_name(const proof_answer& answer) {
    switch (answer.method) {
    case proof_method::ic3:
        return "ic3";
    case proof_method::bmc:
        break;
    case proof_method::kind:
        return "kind";
    }
    return "bmc";
}

// The answer settles the question and the check turns it into a verdict, so one answer can be
// reported under two checks with different verdicts. The evidence for the answer comes last.
void write_proof_report(std::ostream& out, const sequential_circuit& circuit,
                        const proof_check& check, const proof_answer& answer) {
    const std::string& output = circuit.outputs()[answer.output].name;
    const check_verdict verdict = verdict_of(check, answer);
    out << "CHECK PROPERTY: " << output << check.property_text << '\n'
        << "CHECK: " << check.name << '\n'
        << "METHOD: " << method_name(answer) << '\n'
        << "QUESTION: can a reachable transition give " << output << " the value "
        << (answer.value ? 1 : 0) << "?\n"
        << "ANSWER: ";
    switch (answer.verdict) {
    case reach_verdict::reachable:
        // Reset steps are left out of the count, so that it agrees with the heading of the trace
        // below.
        out << "yes, by a trace of " << answer.witness.steps.size() - answer.witness.reset_steps
            << " steps (" << answer.found_by << ")";
        if (answer.shortest) {
            out << ", a shortest one";
        } else {
            out << ", perhaps not a shortest one";
            // Zero means that no shorter length was excluded, and nothing is claimed then.
            if (answer.shorter_ruled_out > 0) {
                out << ": none of at most " << answer.shorter_ruled_out << " steps gives it";
            }
        }
        out << '\n';
        break;
    case reach_verdict::unreachable:
        // A proof by k-induction is described by its depth; an unreachable answer from another
        // method is described by its invariant.
        if (answer.method == proof_method::kind) {
            out << "no, by k-induction at depth " << answer.induction_depth << '\n';
            break;
        }
        out << "no, by an inductive invariant of " << answer.invariant.size() << " clauses ("
            << answer.found_by << ", " << answer.frames << " frames)\n";
        break;
    case reach_verdict::bounded:
        out << "NO COUNTEREXAMPLE UP TO " << answer.bound << ": no trace of at most "
            << answer.bound << " steps gives it\n";
        break;
    case reach_verdict::no_value:
        out << output << " never has a value: no .names block defines it, so no transition "
            << "gives it 0 or 1\n";
        break;
    }
    // A yes is not a success in itself: the check decides whether a reachable value verifies it or
    // refutes it.
    out << "VERDICT: " << verdict_text(verdict);
    if (verdict == check_verdict::bounded) {
        out << ' ' << answer.bound;
    }
    out << "\n\n";
    // At most one kind of evidence follows. A bounded answer has neither proof nor trace, so its
    // report ends at the verdict.
    if (shows_trace(check, answer)) {
        write_trace(out, circuit, answer);
    } else if (answer.verdict == reach_verdict::unreachable &&
               answer.method == proof_method::kind) {
        // These two facts suffice because a shortest trace to the value repeats no state and shows
        // the value only at its end. With k = 3, a trace of at most 4 steps is excluded by the
        // first fact, and the last 4 steps of a longer one would be a run that the second
        // excludes.
        const int k = answer.induction_depth;
        out << "INDUCTION: no trace of at most " << k + 1 << " steps gives it, and no run of "
            << k + 1 << " distinct states (from any state) gives it at its last step only; "
            << "checked with fresh solvers\n";
    } else if (answer.verdict == reach_verdict::unreachable) {
        // Only an unreachable answer not proved by k-induction gets here, and its clauses are the
        // whole proof.
        write_invariant(out, circuit, answer);
    }
}
