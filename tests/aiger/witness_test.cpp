// Witnesses of random AIGER files: each one of a reached bad state replays on the
// simulator, and a proved property gets its short form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "aig_simulator.h"
#include "aiger/witness.h"
#include "load/model_load.h"
#include "proof/session.h"
#include "random_aiger.h"

namespace {

// Checks the witness text written for AIGER properties. The first test reads random models twice,
// once for the proof session and once for the simulator, so the run found by a proof is judged
// against the model by separate code. The second test fixes the exact text for a small hand-made
// model. In both, the model must have loaded before its automaton is handed to a session.
TEST(AigerWitness, EveryTraceReplaysOnTheSimulator) {
    std::filesystem::create_directories("aiger_witness");
    int replayed = 0;
    for (const random_aiger_shape shape :
         {random_aiger_shape{false, false, false}, random_aiger_shape{true, true, false},
          random_aiger_shape{true, true, true}}) {
        for (std::uint32_t seed = 100; seed < 160; ++seed) {
            const std::string text = random_aiger(seed, shape);
            SCOPED_TRACE(text);
            // The temporary stream is destroyed at the end of this statement, which closes the
            // file before load_model reads it.
            std::ofstream("aiger_witness/m.aag") << text;
            const aiger_file file = read_aiger(text).file;
            blif_load_result model = load_model("aiger_witness/m.aag");
            ASSERT_TRUE(model.loaded) << model.message;
            proof_session session(*model.automaton, 40);
            const witness_columns columns{model.witness_inputs, model.witness_latches};
            for (std::size_t k = 0; k < model.output_names.size(); ++k) {
                const int property = *model.properties[k].witness_number;
                for (const proof_method method : {proof_method::ic3, proof_method::bmc}) {
                    const proof_answer& answer = session.answer(static_cast<int>(k), true, method);
                    std::ostringstream witness;
                    if (answer.verdict != reach_verdict::reachable) {
                        write_safe_witness(witness, property);
                        EXPECT_EQ(witness.str(), "0\nb" + std::to_string(property) + "\n.\n");
                        continue;
                    }
                    write_unsafe_witness(witness, property, session.circuit(), answer.witness,
                                         columns);
                    EXPECT_EQ(
                        replay_witness(file, static_cast<std::size_t>(property), witness.str()), "")
                        << witness.str();
                    ++replayed;
                }
            }
        }
    }
    // Without this bound the test would also pass if no property were ever reached. A property
    // reached by both methods counts twice.
    EXPECT_GT(replayed, 60);
}

TEST(AigerWitness, ExactTextOfAShortestRun) {
    // a' = x, b' = a, both from 0; bad = a & b & x: only x = 1 on three steps reaches it.
    std::filesystem::create_directories("aiger_witness");
    std::ofstream("aiger_witness/shift.aag")
        << "aag 5 1 2 0 2 1\n2\n4 2 0\n6 4 0\n10\n8 4 6\n10 8 2\n";
    blif_load_result model = load_model("aiger_witness/shift.aag");
    ASSERT_TRUE(model.loaded) << model.message;
    proof_session session(*model.automaton, 10);
    const proof_answer& answer = session.answer(0, true, proof_method::bmc);
    ASSERT_EQ(answer.verdict, reach_verdict::reachable);
    std::ostringstream witness;
    write_unsafe_witness(witness, 0, session.circuit(), answer.witness,
                         {model.witness_inputs, model.witness_latches});
    // Status 1, property b0, both latches at 0, then one input line per step. After x = 1 twice, a
    // and b are both 1, and the third x = 1 makes bad true.
    EXPECT_EQ(witness.str(), "1\nb0\n00\n1\n1\n1\n.\n");
}

} // namespace
