// IC3 alone on models given on the command line, in one turn, without the pauses of the
// batch command nor the unrolling between them, so that two builds compare by processor
// time, queries or instruction counts. Each model is copied into a temporary folder first,
// since loading writes a log beside it; its first output is asked to stay false.
//
//   bench_ic3_decide [--effort N] MODEL...
//   --effort  solver work given to proving registers equivalent (default: what the batch
//             command gives); circuits of fewer than 100 registers are not reduced
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "load/model_load.h"
#include "proof/circuit.h"
#include "proof/ic3.h"
#include "proof/preprocess.h"
#include "proof/processor_time.h"
#include "proof/session.h"

namespace {

void decide(const std::string& path, std::uint64_t equivalence_effort) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ic3_decide";
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / std::filesystem::path(path).filename();
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    blif_load_result loaded = load_model(copy.string());
    if (!loaded.automaton) {
        std::cerr << path << ": not loaded\n";
        return;
    }
    const sequential_circuit circuit(*loaded.automaton);
    const double start = processor_seconds();
    std::unique_ptr<reduced_circuit> reduced;
    if (static_cast<int>(circuit.registers().size()) < proof_session::least_registers_reduced) {
        reduced = std::make_unique<reduced_circuit>(circuit);
    } else {
        std::vector<aig_literal> roots;
        for (int j = 0; j < static_cast<int>(circuit.outputs().size()); ++j) {
            if (circuit.outputs()[j].has_value) {
                roots.push_back(circuit.checked_value(j, false));
                roots.push_back(circuit.checked_value(j, true));
            }
        }
        reduced = std::make_unique<reduced_circuit>(circuit, roots, equivalence_effort);
    }
    const double reduced_at = processor_seconds();
    // The reduction is shown before IC3 starts, for models it does not decide soon.
    std::printf("%-20s registers %5zu -> %5zu  reduction %6.2f s  ",
                std::filesystem::path(path).stem().c_str(), circuit.registers().size(),
                reduced->circuit().registers().size(), reduced_at - start);
    std::fflush(stdout);
    ic3_engine engine(reduced->circuit());
    const ic3_outcome outcome = engine.decide(reduced->literal(circuit.checked_value(0, true)));
    const double decided_at = processor_seconds();
    std::printf("%-10s frames %3d  invariant %5zu  ic3 %7.2f s  queries %9llu\n",
                outcome.reachable ? "reachable" : "proved", outcome.frames,
                outcome.invariant.size(), decided_at - reduced_at,
                static_cast<unsigned long long>(outcome.queries));
    std::filesystem::remove_all(folder);
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t equivalence_effort = proof_session::equivalence_effort;
    std::vector<std::string> models;
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        if (argument == "--effort" && k + 1 < argc) {
            equivalence_effort = std::stoull(argv[++k]);
        } else {
            models.push_back(argument);
        }
    }
    if (models.empty()) {
        std::cerr << "usage: bench_ic3_decide [--effort N] MODEL...\n";
        return 2;
    }
    for (const std::string& model : models) {
        decide(model, equivalence_effort);
    }
    return 0;
}
