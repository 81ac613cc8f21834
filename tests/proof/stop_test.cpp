// Stop requests reach the proof engine: before a question, in the middle of a session's
// work, and inside one long solver call (through the solver's terminator). Each ends in
// check_stopped, and the sanitizer build shows that nothing leaks on the way out.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "../counter_model.h"
#include "base/stop_request.h"
#include "blif/load.h"
#include "proof/sat_solver.h"
#include "proof/session.h"
#include "table_model.h"

namespace {

// Clears the request when the test ends, whatever happens.
struct stop_request_cleared {
    ~stop_request_cleared() { clear_stop_request(); }
};

TEST(StopRequests, StopAQuestionBeforeItStarts) {
    stop_request_cleared cleared;
    std::unique_ptr<test_model> model = build_table_model(decade_counter());
    proof_session session(*model->automaton());
    request_stop("stopped before the question");
    EXPECT_THROW(session.answer(0, true, proof_method::ic3), check_stopped);
    EXPECT_THROW(session.answer(0, true, proof_method::bmc), check_stopped);
    clear_stop_request();
    EXPECT_EQ(session.answer(0, true, proof_method::ic3).verdict, reach_verdict::unreachable);
}

TEST(StopRequests, StopASessionInTheMiddleOfItsWork) {
    stop_request_cleared cleared;
    // `one` is answered at once; `full` is 16 million steps away, so no method reaches it
    // before the stop arrives, however fast the machine.
    std::ofstream("counter24.blif") << counter_model(24);
    blif_load_result model = load_blif_model("counter24.blif");
    ASSERT_TRUE(model.loaded);
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        request_stop("time limit");
    });
    try {
        proof_session session(*model.automaton);
        for (int j = model.automaton->nb_outputs() - 1; j >= 0; --j) {
            for (bool value : {false, true}) {
                session.answer(j, value, proof_method::ic3);
                session.answer(j, value, proof_method::bmc);
            }
        }
        ADD_FAILURE() << "every question answered before the stop";
    } catch (const check_stopped& stopped) {
        EXPECT_STREQ(stopped.what(), "time limit");
    }
    stopper.join();
}

// Pigeons into holes, one fewer hole than pigeons: unsatisfiable, and slow to refute.
void add_pigeonhole(sat_solver& solver, int holes) {
    const auto variable = [holes](int pigeon, int hole) { return pigeon * holes + hole + 1; };
    for (int pigeon = 0; pigeon <= holes; ++pigeon) {
        std::vector<int> somewhere;
        for (int hole = 0; hole < holes; ++hole) {
            somewhere.push_back(variable(pigeon, hole));
        }
        solver.add_clause(somewhere);
    }
    for (int hole = 0; hole < holes; ++hole) {
        for (int a = 0; a <= holes; ++a) {
            for (int b = a + 1; b <= holes; ++b) {
                solver.add_clause({-variable(a, hole), -variable(b, hole)});
            }
        }
    }
}

TEST(StopRequests, StopOneLongSolverCall) {
    stop_request_cleared cleared;
    sat_solver solver;
    add_pigeonhole(solver, 14);
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        request_stop("memory ceiling");
    });
    EXPECT_THROW(solver.solve({}), check_stopped);
    stopper.join();
}

} // namespace
