// The memory ceiling in the window: a check that reaches it stops with the ceiling's
// message in the message box, and the window goes on as before the check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/memory_ceiling.h"
#include "bdd/manager.h"
#include "models.h"
#include "shell_fixture.h"

namespace {

using MemoryCeiling = ShellTest;

TEST_F(MemoryCeiling, AStoppedCheckLeavesTheWindowAsBefore) {
    load(write_model("counter.blif", counter_model(24)));
    const std::uint64_t ceiling = own_resident_bytes() + (std::uint64_t{96} << 20);
    run.memory = std::make_unique<memory_watch>(ceiling, window_memory_message(ceiling));
    // What the load left unreferenced goes first, so that the count is of live nodes.
    bddpp_manager* manager = run.automaton->manager_associe();
    manager->Bdd_gc();
    const std::size_t nodes_before = manager->node_count();

    pick(0);
    EXPECT_TRUE(press(run.ui.exists_true_button));
    ASSERT_EQ(texts_shown().size(), 1u);
    EXPECT_EQ(texts_shown()[0], window_memory_message(ceiling));
    EXPECT_EQ(texts_shown()[0].rfind("memory ceiling of ", 0), 0u);
    EXPECT_FALSE(run.ui.computing_box->visible());
    EXPECT_EQ(manager->node_count(), nodes_before);

    pick(1);
    EXPECT_TRUE(press(run.ui.exists_true_button));
    ASSERT_EQ(texts_shown().size(), 2u);
    EXPECT_EQ(texts_shown()[1],
              "output one exists as true: \n\n PROPERTY VERIFIED! \n\nresults in " + run.rst_name);
}

TEST_F(MemoryCeiling, ABadValueIsToldAndTheDefaultUsed) {
    setenv(memory_ceiling_variable, "12Q", 1);
    watch_memory(run);
    unsetenv(memory_ceiling_variable);
    ASSERT_EQ(texts_shown().size(), 1u);
    EXPECT_EQ(texts_shown()[0], "invalid TRELVANE_MAX_MEMORY '12Q' (expected a size such as 512M "
                                "or 2G, or 0 for none); the ceiling is " +
                                    memory_size_text(default_memory_ceiling()) + ".");
    ASSERT_NE(run.memory, nullptr);
    EXPECT_EQ(run.memory->ceiling(), default_memory_ceiling());
}

} // namespace
