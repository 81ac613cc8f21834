// The competition benchmarks of bench/circuits/competition: every one loads with the
// inputs, latches and property its header announces, and the quick ones get ABC's verdicts,
// their witnesses replaying on the simulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "aig_simulator.h"
#include "aiger/witness.h"
#include "automaton/automaton.h"
#include "load/model_load.h"
#include "proof/session.h"

namespace {

namespace fs = std::filesystem;

const fs::path competition = fs::path(TRELVANE_BENCH_CIRCUITS_DIR) / "competition";

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy in the test's folder: loading writes a log beside the model.
std::string copied(const std::string& name) {
    fs::create_directories("competition");
    const fs::path copy = fs::path("competition") / name;
    fs::copy_file(competition / name, copy, fs::copy_options::overwrite_existing);
    return copy.string();
}

TEST(CompetitionBenchmarks, EveryOneLoads) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(competition)) {
        if (entry.path().extension() != ".aig")
            continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++files;
        std::istringstream header(bytes_of(entry.path()).substr(0, 80));
        std::string magic;
        int variables = 0, inputs = 0, latches = 0, outputs = 0, ands = 0, bad = 0;
        header >> magic >> variables >> inputs >> latches >> outputs >> ands;
        if (header.peek() == ' ')
            header >> bad;
        const blif_load_result model = load_model(copied(name));
        ASSERT_TRUE(model.loaded) << model.message;
        EXPECT_EQ(model.automaton->nb_inputs(), inputs);
        EXPECT_EQ(model.automaton->nb_state_vars(), latches);
        EXPECT_EQ(static_cast<int>(model.output_names.size()), outputs + bad);
        EXPECT_EQ(outputs + bad, 1);
    }
    EXPECT_EQ(files, 43);
}

// Benchmarks that IC3 decides in well under a second, with the verdicts of ABC's pdr.
TEST(CompetitionBenchmarks, QuickOnesGetTheVerdictsOfAbcAndReplay) {
    const struct {
        const char* name;
        bool safe;
    } quick[] = {{"eijkS208o.aig", true},       {"pdtvisgray1.aig", true},
                 {"nusmvsyncarb5p2.aig", true}, {"visemodel.aig", true},
                 {"bj08autg3f1.aig", false},    {"texastwoprocp1.aig", false}};
    for (const auto& benchmark : quick) {
        SCOPED_TRACE(benchmark.name);
        blif_load_result model = load_model(copied(benchmark.name));
        ASSERT_TRUE(model.loaded) << model.message;
        proof_session session(*model.automaton);
        const proof_answer& answer = session.answer(0, true, proof_method::ic3);
        ASSERT_EQ(answer.verdict,
                  benchmark.safe ? reach_verdict::unreachable : reach_verdict::reachable);
        if (benchmark.safe)
            continue;
        std::ostringstream witness;
        write_unsafe_witness(witness, 0, session.circuit(), answer.witness,
                             {model.witness_inputs, model.witness_latches});
        const aiger_read_result file = read_aiger(bytes_of(competition / benchmark.name));
        EXPECT_EQ(replay_witness(file.file, 0, witness.str()), "");
    }
}

// IC3 alone finds no trace of mentorbm1and within minutes; the unrolling it runs beside
// itself after its first turn finds the shortest one, of 12 steps, in seconds.
TEST(CompetitionBenchmarks, DeepFailureComesFromTheUnrollingBesideIc3) {
    blif_load_result model = load_model(copied("mentorbm1and.aig"));
    ASSERT_TRUE(model.loaded) << model.message;
    proof_session session(*model.automaton);
    const proof_answer& answer = session.answer(0, true, proof_method::ic3);
    ASSERT_EQ(answer.verdict, reach_verdict::reachable);
    EXPECT_EQ(answer.found_by, "bounded model checking");
    EXPECT_EQ(answer.witness.steps.size(), 12u);
    std::ostringstream witness;
    write_unsafe_witness(witness, 0, session.circuit(), answer.witness,
                         {model.witness_inputs, model.witness_latches});
    const aiger_read_result file = read_aiger(bytes_of(competition / "mentorbm1and.aig"));
    EXPECT_EQ(replay_witness(file.file, 0, witness.str()), "");
}

} // namespace
