// The four forward symbolic checks: one breadth-first exploration of the reachable state
// sets, told by a small table which value of the property it looks for and what a finding is.
#include <deque>
#include <iostream>
#include <vector>

#include "automaton/automaton.h"
#include "automaton/successor_memory.h"
#include "base/process.h"
#include "base/stop_request.h"
#include "bdd/bdd.h"
#include "check/checks.h"
#include "check/constraints.h"
#include "check/context.h"
#include "check/initial_states.h"
#include "check/property.h"
#include "check/report.h"
#include "expr/wood.h"

namespace {

struct forward_setting {
    const char* header_text;
    bool property_value; // the value of the output that the property literal stands for
    bool
        finding_when_implied; // a finding is a case whose outputs imply the literal (exists-checks)
    const char* summary_word;
};

const forward_setting always_true{" IS ALWAYS TRUE", true, false, bad_cases_word};
const forward_setting always_false{" IS ALWAYS FALSE", false, false, bad_cases_word};
const forward_setting exists_true{" EXISTS AS TRUE", true, true, good_cases_word};
const forward_setting exists_false{" EXISTS AS FALSE", false, true, good_cases_word};

// Whether the cube implies g: g's cofactor by the cube is TRUE. Cheaper than building
// NOT cube OR g when g is the large union of the reached states.
bool cube_implies(bddpp_manager* manager, const bdd& cube, const bdd& g) {
    return manager->Bdd_is_one_tautologic(manager->Bdd_cube_reduce(g, cube)) != 0;
}

int explore_forward(const std::string& rst_name, b_automaton* automaton, int index,
                    const forward_setting& setting, check_run* run) {
    refuse_constraints(*automaton);
    bddpp_manager* manager = automaton->manager_associe();
    automaton->wood_associee()->compute_dates();
    bdd reached = manager->Bdd_zero();
    std::vector<successor_case> cases;
    const std::size_t case_limit = run != nullptr ? run->case_limit : check_run().case_limit;

    const std::string property = automaton->nom_output(index);
    check_report report(rst_name, property, setting.header_text);

    const long output_variable = output_variable_index(*automaton, index);
    bdd literal = output_variable >= 0 ? manager->Bdd_var_by_index(output_variable)
                                       : manager->Bdd_var_by_name(property);
    if (!setting.property_value) {
        literal = manager->Bdd_not(literal);
    }

    // The initial states as one cube, its free registers split like inputs; from reset, the
    // states reset reaches, each a cube of its own, since successors split cubes only.
    std::vector<bdd> starts{automaton->bdd_etat_init()};
    if (automaton->reset().steps > 0 && !enumerate_initial_states(*automaton, case_limit, starts)) {
        stop_on_reset_states(case_limit);
    }
    std::deque<FSM_context> queue;
    for (const bdd& state : starts) {
        FSM_context start;
        start.define_manager(manager);
        start.add_state(state);
        queue.push_back(std::move(start));
    }

    // A finding flips the verdict that holds while none is made.
    const int verdict_without_finding = setting.finding_when_implied ? 0 : 1;
    int result = verdict_without_finding;
    int findings = 0;
    long covered = 0;
    long explored = 0;

    while (!queue.empty()) {
        stop_if_requested();
        if (take_memory_pressure()) {
            // Every function still needed is held by the queued paths and the reached set.
            automaton->kept_successors().release_newest_half();
            manager->Bdd_gc();
        }
        FSM_context front = std::move(queue.front());
        queue.pop_front();
        bdd current = front.last_state();
        if (!automaton->successor_cases(current, case_limit, cases)) {
            // The first state explored is the set of every initial state: the free
            // registers' values split it into cases like inputs do.
            if (explored == 0 && automaton->registers_starting_free() > 0) {
                stop_on_free_registers(automaton->registers_starting_free(), case_limit);
            }
            std::cerr << "Too many next states! aborting ..." << std::endl;
            end_process(1);
        }
        for (const successor_case& next : cases) {
            FSM_context step = front;
            step.add_trans(next.condition, next.outputs, next.next_state);
            // Outputs and next states are cubes (constant equations of one case).
            const bool implied = cube_implies(manager, next.outputs, literal);
            if (implied == setting.finding_when_implied) {
                ++findings;
                report.write_path(findings, step);
                result = 1 - verdict_without_finding;
            } else if (!cube_implies(manager, next.next_state, reached)) {
                reached = manager->Bdd_or(reached, next.next_state);
                queue.push_back(std::move(step));
                ++covered;
            }
        }
        ++explored;
        if (run != nullptr) {
            run->findings = findings;
            run->states = covered;
            if (run->progress) {
                run->progress(explored, queue.size());
            }
        }
    }

    report.write_summary(covered, findings, setting.summary_word);
    if (run != nullptr) {
        run->findings = findings;
        run->states = covered;
    }
    return result;
}

} // namespace

int check_always_true_property(std::string rst_name, b_automaton* automaton, std::list<std::string>,
                               int index, check_run* run) {
    return explore_forward(rst_name, automaton, index, always_true, run);
}

int check_always_false_property(std::string rst_name, b_automaton* automaton,
                                std::list<std::string>, int index, check_run* run) {
    return explore_forward(rst_name, automaton, index, always_false, run);
}

int check_exists_true_property(std::string rst_name, b_automaton* automaton, std::list<std::string>,
                               int index, check_run* run) {
    return explore_forward(rst_name, automaton, index, exists_true, run);
}

int check_exists_false_property(std::string rst_name, b_automaton* automaton,
                                std::list<std::string>, int index, check_run* run) {
    return explore_forward(rst_name, automaton, index, exists_false, run);
}
