// Replay of a trace by evaluating each equation of the model in dependency order.
#include "proof/replay.h"

#include <string>
#include <vector>

#include "automaton/automaton.h"
#include "base/stop_request.h"
#include "bdd/bdd.h"
#include "expr/wood.h"
#include "proof/equation_order.h"
#include "proof/internal_error.h"
#include "proof/trace.h"

namespace {

// Every mismatch ends here, so a caller sees one exception type and one message prefix. Since it
// never returns, code after a check can rely on that check having held.
[[noreturn]] void fail(const std::string& why) {
    throw proof_internal_error("the trace does not replay: " + why);
}

// The number is the index in the trace with any reset steps included, whereas the report restarts
// at 0 after them.
std::string at_step(std::size_t step) {
    return "at step " + std::to_string(step) + ", ";
}

} // namespace

trace_replayer::trace_replayer(b_automaton& automaton)
    : automaton_(automaton), order_(equation_order(automaton)),
      free_variables_(free_variables(automaton)) {
    // Variables are numbered registers first, then their next-state signals, the inputs and the
    // outputs: with 3 registers and 2 inputs, the first output is variable 8.
    const long first_output = 2L * automaton.nb_state_vars() + automaton.nb_inputs();
    for (int j = 0; j < automaton.nb_outputs(); ++j) {
        output_has_value_.push_back(has_equation(automaton, first_output + j));
    }
}

// Each step's registers are loaded from the trace, not carried over from the step before. The
// comparison with the following step at the end of the loop is what links the steps into one run.
void trace_replayer::replay(const trace& run) const {
    b_automaton& automaton = automaton_;
    bddpp_manager& manager = *automaton.manager_associe();
    const Bddexpressionwood& forest = *automaton.wood_associee();
    const std::size_t registers = automaton.nb_state_vars();
    const std::size_t outputs = automaton.nb_outputs();
    const long first_output = 2L * automaton.nb_state_vars() + automaton.nb_inputs();
    // Free values are matched to variables by position, so the lists must agree in order as well
    // as in content.
    if (run.free_variables != free_variables_) {
        fail("its free signals are not the model's");
    }
    // The loop below would accept an empty trace without checking anything.
    if (run.steps.empty()) {
        fail("it has no step");
    }

    // A value is 0, 1 or 2, where 2 means not known. The initial values are copied out because
    // every step overwrites this array.
    std::vector<int> values(manager.nb_vars(), 2);
    automaton.etat_init(values.data());
    const std::vector<int> initial(values.begin(), values.begin() + registers);
    for (std::size_t t = 0; t < run.steps.size(); ++t) {
        stop_if_requested();
        const trace_step& step = run.steps[t];
        if (step.registers.size() != registers || step.outputs.size() != outputs ||
            step.free_values.size() != run.free_variables.size()) {
            fail(at_step(t) + "the step has the wrong number of values");
        }
        // Without this reset, a variable not yet computed in this step would silently keep its
        // value from the previous one.
        std::fill(values.begin(), values.end(), 2);
        for (std::size_t k = 0; k < registers; ++k) {
            values[k] = step.registers[k] ? 1 : 0;
            // An initial value of 2 leaves the register free to start at 0 or 1.
            if (t == 0 && initial[k] != 2 && values[k] != initial[k]) {
                fail("register " + manager.Name_var_by_index(static_cast<long>(k)) +
                     " does not start at its initial value");
            }
        }
        for (std::size_t i = 0; i < run.free_variables.size(); ++i) {
            values[run.free_variables[i]] = step.free_values[i] ? 1 : 0;
        }
        // The order matters: an equation reads the values that earlier ones have just stored in
        // the same array.
        for (long variable : order_) {
            values[variable] = manager.Bdd_eval_for_literal(forest.expression_at(variable)->bdd_exp,
                                                            values.data());
            if (values[variable] == 2) {
                fail(at_step(t) + manager.Name_var_by_index(variable) + " cannot be evaluated");
            }
        }
        for (long variable : automaton.constraint_variables()) {
            if (values[variable] != 1) {
                fail(at_step(t) + "constraint " + manager.Name_var_by_index(variable) +
                     " does not hold");
            }
        }
        for (std::size_t j = 0; j < outputs; ++j) {
            if (!output_has_value_[j]) {
                continue;
            }
            if (values[first_output + static_cast<long>(j)] != (step.outputs[j] ? 1 : 0)) {
                fail(at_step(t) + "output " + automaton.nom_output(static_cast<int>(j)) + " is " +
                     (step.outputs[j] ? "1" : "0") + " in the trace but not in the model");
            }
        }
        // The last step has no successor, so its next-state values are not compared. With 3
        // registers, the next value of register 1 is variable 4.
        if (t + 1 < run.steps.size()) {
            for (std::size_t k = 0; k < registers; ++k) {
                if (values[registers + k] != (run.steps[t + 1].registers[k] ? 1 : 0)) {
                    fail(at_step(t + 1) + "register " +
                         manager.Name_var_by_index(static_cast<long>(k)) +
                         " does not hold the value its next-state signal gave it");
                }
            }
        }
    }
}

void trace_replayer::replay(const trace& run, int output, bool value) const {
    replay(run);
    check_last_step(run, output, value);
}

// This reads the outputs stored in the trace and evaluates nothing, so it proves something only
// for steps that a replay has already matched to the model.
void trace_replayer::check_last_step(const trace& run, int output, bool value) const {
    if (run.steps.empty()) {
        fail("it has no step");
    }
    if (output < 0 || static_cast<std::size_t>(output) >= run.steps.back().outputs.size()) {
        fail("it is about an output the model does not have");
    }
    // The replay skips such an output, so the value stored for it was never compared with anything
    // and cannot count as evidence.
    if (!output_has_value_[static_cast<std::size_t>(output)]) {
        fail("output " + automaton_.nom_output(output) +
             " has no equation, so no step gives it a "
             "value");
    }
    if (run.steps.back().outputs[output] != value) {
        fail("its last step does not give output " + automaton_.nom_output(output) + " the value " +
             (value ? "1" : "0"));
    }
}

// The equations are ordered again on each call; to check several traces of one model, keep a
// trace_replayer instead.
void replay_trace(b_automaton& automaton, const trace& run, int output, bool value) {
    trace_replayer(automaton).replay(run, output, value);
}
