// The supervision driven step by step by a caller with its own loop: it delivers the
// outcome and relays the messages of a check, and ending it early ends its workers.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../counter_model.h"
#include "load/model_load.h"
#include "supervise/supervisor.h"

namespace {

namespace fs = std::filesystem;

class SteppedSupervision : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::current_path() / "stepped" /
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    blif_load_result load(const std::string& text) {
        const fs::path path = folder / "model.blif";
        std::ofstream(path) << text;
        return load_model(path.string());
    }

    worker_setup setup_for(blif_load_result& model, check_kind check) {
        worker_setup setup;
        setup.automaton = model.automaton.get();
        setup.output_names.assign(model.output_names.begin(), model.output_names.end());
        batch_task task;
        task.check = check;
        task.report = model.rst_name;
        setup.tasks.push_back(task);
        setup.relay_messages = true;
        return setup;
    }

    fs::path folder;
};

TEST_F(SteppedSupervision, DeliversTheOutcomeAndRelaysTheMessages) {
    // The register follows the input, which the explicit check leaves unknown: its step
    // cannot be evaluated, it tells why and would end the process.
    blif_load_result model = load(".model m\n.inputs a\n.outputs y\n.latch a s 0\n"
                                  ".names y\n1\n.end\n");
    ASSERT_TRUE(model.loaded);
    worker_setup setup = setup_for(model, check_kind::exh_exists_true);
    supervision plan;
    plan.lanes = {check_method::explore};
    plan.ranges.emplace_back(0, 1);
    std::vector<std::string> messages;
    std::vector<check_outcome> outcomes;
    plan.on_message = [&](int task, const std::string& text) {
        EXPECT_EQ(task, 0);
        messages.push_back(text);
    };
    plan.on_outcome = [&](int, int, const check_outcome& outcome) { outcomes.push_back(outcome); };
    stepped_supervision run(setup, plan);
    int steps = 0;
    while (!run.step(20)) {
        ++steps;
    }
    EXPECT_TRUE(run.step(0)); // it stays ended
    EXPECT_EQ(run.error(), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("ERROR IN EVALUATION: \n\n", 0), 0u) << messages[0];
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].end_status, 1);
    EXPECT_EQ(outcomes[0].stopped, messages[0]);
}

TEST_F(SteppedSupervision, EndingItEarlyEndsTheWorkers) {
    blif_load_result model = load(counter_model(24));
    ASSERT_TRUE(model.loaded);
    worker_setup setup = setup_for(model, check_kind::exists_true);
    supervision plan;
    plan.lanes = {check_method::explore};
    plan.ranges.emplace_back(0, 1);
    long explored = 0;
    plan.on_progress = [&](int, long states, std::size_t) { explored = states; };
    plan.on_outcome = [](int, int, const check_outcome&) { FAIL() << "the check answered"; };
    pid_t worker = -1;
    {
        stepped_supervision run(setup, plan);
        while (explored == 0) {
            ASSERT_FALSE(run.step(20));
        }
        // The worker is the only child of this process that is still running.
        const fs::path children = fs::path("/proc") / std::to_string(getpid()) / "task" /
                                  std::to_string(getpid()) / "children";
        std::ifstream(children) >> worker;
        ASSERT_GT(worker, 0);
        EXPECT_EQ(kill(worker, 0), 0);
    }
    // Gone and reaped: no such process any more.
    EXPECT_EQ(kill(worker, 0), -1);
}

} // namespace
