// One model, one meaning, through the worker processes of the batch command: on 60 random
// circuits where some register starts free (and, every other seed, with signals that no
// .names block defines), every method gives the verdicts of a brute-force simulation from
// every initial state. The race of --method auto takes whichever answer comes first, so
// both of its methods must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "explicit_analysis.h"
#include "supervise/supervisor.h"

namespace {

namespace fs = std::filesystem;

const check_kind every_check[] = {check_kind::always_true, check_kind::always_false,
                                  check_kind::exists_true, check_kind::exists_false,
                                  check_kind::backward_always_false};

// The verdict of the brute force for check c (an index of every_check) on output j.
int oracle_verdict(const netlist& circuit, int j, std::size_t c) {
    return c < 4 ? expected_verdict(circuit, j, forward_checks[c])
                 : expected_backward_verdict(circuit, j);
}

// Whether the outcome gives the verdict. bmc without a trace up to its depth says so
// rather than verified; these circuits' 16 states need fewer steps than its depth, so
// there no run exists: the always-checks hold and the exists-checks do not.
bool agrees(const check_outcome& outcome, std::size_t c, int verdict) {
    if (!outcome.stopped.empty()) {
        return false;
    }
    if (outcome.bounded >= 0) {
        const bool exists_check = c == 2 || c == 3;
        return verdict == (exists_check ? 0 : 1);
    }
    return outcome.verified == (verdict == 1);
}

TEST(SupervisedMethods, EveryMethodGivesTheVerdictsOfTheSimulationFromEveryInitialState) {
    const check_method methods[] = {check_method::explore, check_method::ic3, check_method::bmc,
                                    check_method::kind, check_method::automatic};
    fs::create_directories("methods_reports");
    std::map<std::string, std::pair<int, int>> figures; // method -> agree, disagree
    int circuits = 0;
    for (std::uint32_t seed = 1; circuits < 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const netlist circuit = random_netlist(seed, {true, seed % 2 == 0});
        if (initial_states(circuit).size() == 1) {
            continue;
        }
        ++circuits;
        const std::size_t free_registers = static_cast<std::size_t>(
            std::count(circuit.initial_values.begin(), circuit.initial_values.end(), 2));
        std::unique_ptr<test_model> model = build_model(circuit);
        worker_setup setup;
        setup.automaton = model->automaton();
        for (int j = 0; j < static_cast<int>(circuit.outputs.size()); ++j) {
            setup.output_names.push_back(setup.automaton->nom_output(j));
            for (check_kind check : every_check) {
                batch_task task;
                task.output_index = j;
                task.check = check;
                task.report = "methods_reports/" + std::to_string(j) + check_name(check) + ".rst";
                setup.tasks.push_back(task);
            }
        }
        setup.private_folder = "methods_reports";
        for (check_method method : methods) {
            SCOPED_TRACE(method_name(method));
            supervision plan;
            plan.lanes = method == check_method::automatic ? auto_lanes()
                                                           : std::vector<check_method>{method};
            plan.ranges.emplace_back(0, static_cast<int>(setup.tasks.size()));
            plan.on_outcome = [&](int task, int lane, const check_outcome& result) {
                check_outcome outcome = result;
                keep_answer(setup, plan, task, lane, outcome);
                const batch_task& t = setup.tasks[static_cast<std::size_t>(task)];
                const std::size_t c = static_cast<std::size_t>(task) % std::size(every_check);
                const bool same = agrees(outcome, c, oracle_verdict(circuit, t.output_index, c));
                EXPECT_TRUE(same) << check_name(t.check) << " on " << t.output_index << ": "
                                  << outcome.verified << " " << outcome.stopped;
                // A trace names its start for every register that starts free.
                if (outcome.trace_steps >= 0) {
                    EXPECT_EQ(outcome.free_start.size(), free_registers);
                    for (const auto& [name, value] : outcome.free_start) {
                        EXPECT_EQ(circuit.initial_values[std::stoul(name.substr(1))], 2) << name;
                    }
                }
                ++(same ? figures[method_name(method)].first : figures[method_name(method)].second);
            };
            EXPECT_EQ(supervise(setup, plan), "");
        }
    }
    for (const auto& [method, counts] : figures) {
        std::printf("%s: %d agree, %d disagree\n", method.c_str(), counts.first, counts.second);
    }
}

// Exploration that cannot enumerate the initial states within the case limit stops that
// check only, with its message; the next check of the batch runs in a fresh worker.
TEST(SupervisedMethods, TooManyInitialStatesStopOnlyTheirCheck) {
    // r0 and r1 start free and hold; o0 = r0 and r1.
    test_model model({{"r0", "n0", 2}, {"r1", "n1", 2}}, {}, {"o0"});
    model.define("n0", model.var("r0"));
    model.define("n1", model.var("r1"));
    model.define("o0", model.manager()->Bdd_and(model.var("r0"), model.var("r1")));
    worker_setup setup;
    setup.automaton = model.automaton();
    setup.output_names = {"o0"};
    setup.case_limit = 3;
    for (check_kind check : {check_kind::exists_true, check_kind::backward_always_false}) {
        batch_task task;
        task.check = check;
        task.report = "methods_reports/stop.rst";
        setup.tasks.push_back(task);
    }
    supervision plan;
    plan.lanes = {check_method::explore};
    plan.ranges.emplace_back(0, 2);
    std::vector<check_outcome> outcomes;
    plan.on_outcome = [&outcomes](int, int, const check_outcome& outcome) {
        outcomes.push_back(outcome);
    };
    fs::create_directories("methods_reports");
    ASSERT_EQ(supervise(setup, plan), "");
    ASSERT_EQ(outcomes.size(), 2U);
    EXPECT_EQ(outcomes[0].stopped,
              "2 registers start free: exploration cannot enumerate the initial states within the "
              "limit of 3 successor cases. --method ic3 decides this check.");
    EXPECT_EQ(outcomes[1].stopped, "");
    EXPECT_FALSE(outcomes[1].verified);
}

} // namespace
