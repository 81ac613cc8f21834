// The two exhaustive checks: every simple path from the initial state, one explicit state
// at a time, trying from each state only the input cases that matter to the property.
#include "check/exhaustive.h"

#include <algorithm>
#include <deque>
#include <set>
#include <vector>

#include "automaton/automaton.h"
#include "base/process.h"
#include "base/stop_request.h"
#include "bdd/bdd.h"
#include "check/checks.h"
#include "check/constraints.h"
#include "check/context.h"
#include "check/initial_states.h"
#include "check/report.h"
#include "expr/wood.h"

namespace {

struct exhaustive_setting {
    const char* header_text;
    int wanted_value; // the value of the property output that makes a step a finding
};

const exhaustive_setting exists_true{" EXHAUSTIVE EXISTS AS TRUE", 1};
const exhaustive_setting exists_false{" EXHAUSTIVE EXISTS AS FALSE", 0};

// The literal vector of one step: the state and the input case. Without registers and with
// a property that reads no input both are the constant true, and then nothing is known.
void write_step_values(bddpp_manager& manager, const bdd& step, std::vector<int>& values) {
    if (manager.Bdd_is_one_tautologic(step)) {
        std::fill(values.begin(), values.end(), 2);
        return;
    }
    manager.Bdd_to_literals(step, values.data());
}

// The state a step leads to: the cube of the register entries of its values. Building it
// from those entries alone gives the cube of all values with the other variables left out.
bdd next_state_of(bddpp_manager& manager, const std::vector<int>& values, int registers,
                  std::vector<int>& scratch) {
    std::fill(scratch.begin(), scratch.end(), 2);
    std::copy(values.begin(), values.begin() + registers, scratch.begin());
    return manager.Literals_to_bdd(scratch.data());
}

int explore_simple_paths(const std::string& rst_name, b_automaton* automaton,
                         const std::list<std::string>& output_names, int index,
                         const exhaustive_setting& setting, check_run* run) {
    refuse_constraints(*automaton);
    bddpp_manager* manager = automaton->manager_associe();
    automaton->wood_associee()->compute_dates();
    const std::string property_name = automaton->nom_output(index);
    check_report report(rst_name, property_name, setting.header_text);

    std::vector<int> current(manager->nb_vars());
    std::vector<int> next(manager->nb_vars());
    std::vector<int> scratch(manager->nb_vars());
    const long property = manager->Index_var_by_name(property_name);
    const int registers = automaton->nb_state_vars();

    // One path from each initial state. The first step of a path from an initial state
    // shows the free registers' values in its condition, since nothing else says where
    // the path starts.
    std::deque<FSM_context> queue;
    // A start from reset is a set of states like a free start, every register shown.
    const bool from_reset = automaton->reset().steps > 0;
    const int free_registers =
        from_reset ? automaton->nb_state_vars() : automaton->registers_starting_free();
    const bdd fixed_registers = from_reset ? manager->Bdd_one() : automaton->bdd_etat_init();
    std::vector<bdd> initial_states;
    if (free_registers == 0) {
        automaton->etat_init(current.data());
        initial_states.push_back(manager->Literals_to_bdd(current.data()));
    } else {
        const std::size_t limit = run != nullptr ? run->case_limit : check_run().case_limit;
        if (!enumerate_initial_states(*automaton, limit, initial_states)) {
            if (from_reset) {
                stop_on_reset_states(limit);
            }
            stop_on_free_registers(free_registers, limit);
        }
    }
    for (const bdd& initial_state : initial_states) {
        queue.emplace_back();
        queue.back().define_manager(manager);
        queue.back().add_state(initial_state);
    }

    int result = 0;
    int findings = 0;
    long queued = 0;
    long explored = 0;
    while (!queue.empty()) {
        stop_if_requested();
        // Every function still needed is held by the queued paths.
        manager->Bdd_gc();
        const FSM_context front = std::move(queue.front());
        queue.pop_front();
        const bdd state = front.last_state();
        for (const bdd& condition : automaton->sensibilite_entrees(state, property)) {
            write_step_values(*manager, manager->Bdd_and(condition, state), current);
            if (!automaton->evaluation_etat_suivant(current.data(), 1, next.data())) {
                end_process(1);
            }
            const bdd next_state = next_state_of(*manager, next, registers, scratch);
            FSM_context step = front;
            const bool from_free_start = free_registers > 0 && front.transition_count() == 0;
            step.add_trans(
                from_free_start
                    ? manager->Bdd_and(manager->Bdd_cube_reduce(state, fixed_registers), condition)
                    : condition,
                internal_b_automaton_filtre_sorties(manager, next.data(), output_names),
                next_state);
            // A finding does not end its path: later findings along it are reported too.
            if (property >= 0 && next[property] == setting.wanted_value) {
                result = 1;
                ++findings;
                report.write_path(findings, step);
            }
            if (!front.state_already_fund(next_state)) {
                queue.push_back(std::move(step));
                ++queued;
            }
        }
        ++explored;
        if (run != nullptr) {
            run->findings = findings;
            run->states = queued;
            if (run->progress) {
                run->progress(explored, queue.size());
            }
        }
    }

    report.write_summary(queued, findings, good_cases_word);
    if (run != nullptr) {
        run->findings = findings;
        run->states = queued;
    }
    return result;
}

} // namespace

bdd internal_b_automaton_filtre_sorties(bddpp_manager* manager, const int* values,
                                        const std::list<std::string>& output_names) {
    std::set<long> true_outputs;
    for (const std::string& name : output_names) {
        const long variable = manager->Index_var_by_name(name);
        if (variable >= 0 && values[variable] == 1) {
            true_outputs.insert(variable);
        }
    }
    if (true_outputs.empty()) {
        return manager->Bdd_zero();
    }
    bdd outputs = manager->Bdd_one();
    for (long variable : true_outputs) {
        outputs = manager->Bdd_and(outputs, manager->Bdd_var_by_index(variable));
    }
    return outputs;
}

int check_exh_exists_true_property(std::string rst_name, b_automaton* automaton,
                                   std::list<std::string> output_names, int index, check_run* run) {
    return explore_simple_paths(rst_name, automaton, output_names, index, exists_true, run);
}

int check_exh_exists_false_property(std::string rst_name, b_automaton* automaton,
                                    std::list<std::string> output_names, int index,
                                    check_run* run) {
    return explore_simple_paths(rst_name, automaton, output_names, index, exists_false, run);
}
