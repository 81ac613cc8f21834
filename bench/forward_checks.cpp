// Speed of the four forward checks: explored states per second on an n-bit counter and an
// n-bit shift register (generated as BLIF), and on real circuits given on the command line
// (copied into a temporary folder first, since loading writes a log beside the model).
//
//   bench_forward_checks [--max-bits N] [circuit.blif ...]
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "check/checks.h"
#include "load/model_load.h"

namespace {

// Counter with enable: c_k flips when en and every lower bit are 1; full = all bits 1.
std::string counter_blif(int bits) {
    std::ostringstream text;
    text << ".model counter" << bits << "\n.inputs en\n.outputs full\n";
    for (int k = 0; k < bits; ++k) {
        text << ".latch n" << k << " c" << k << " 0\n";
    }
    text << ".names en t0\n1 1\n";
    for (int k = 0; k < bits; ++k) {
        text << ".names t" << k << " c" << k << " t" << k + 1 << "\n11 1\n";
        text << ".names c" << k << " t" << k << " n" << k << "\n10 1\n01 1\n";
    }
    text << ".names";
    for (int k = 0; k < bits; ++k) {
        text << " c" << k;
    }
    text << " full\n" << std::string(bits, '1') << " 1\n.end\n";
    return text.str();
}

// Shift register fed by an input; its last register is also an output; full = all bits 1.
std::string shift_blif(int bits) {
    std::ostringstream text;
    text << ".model shift" << bits << "\n.inputs in\n.outputs full s" << bits - 1 << "\n";
    text << ".latch in s0 0\n";
    for (int k = 1; k < bits; ++k) {
        text << ".latch s" << k - 1 << " s" << k << " 0\n";
    }
    text << ".names";
    for (int k = 0; k < bits; ++k) {
        text << " s" << k;
    }
    text << " full\n" << std::string(bits, '1') << " 1\n.end\n";
    return text.str();
}

struct named_check {
    const char* name;
    int (*run)(std::string, b_automaton*, std::list<std::string>, int, check_run*);
};

const named_check checks[] = {
    {"always-true", check_always_true_property},
    {"always-false", check_always_false_property},
    {"exists-true", check_exists_true_property},
    {"exists-false", check_exists_false_property},
};

void run_checks(const std::string& label, const std::string& path) {
    blif_load_result model = load_model(path);
    if (!model.loaded) {
        std::cout << label << ": not loaded: " << model.message << std::endl;
        return;
    }
    for (const named_check& check : checks) {
        check_run run;
        long explored = 0;
        run.progress = [&explored](long count, std::size_t) { explored = count; };
        const auto start = std::chrono::steady_clock::now();
        const int verdict = check.run("/dev/null", model.automaton.get(), {}, 0, &run);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << std::left << std::setw(14) << label << std::setw(10) << model.output_names[0]
                  << std::setw(14) << check.name << std::right << std::setw(3) << verdict
                  << std::setw(9) << explored << std::setw(9) << run.findings << std::fixed
                  << std::setprecision(3) << std::setw(10) << seconds << std::setprecision(0)
                  << std::setw(11) << (seconds > 0 ? explored / seconds : 0.0) << std::endl;
    }
}

std::string write_model(const std::filesystem::path& folder, const std::string& name,
                        const std::string& text) {
    const std::string path = (folder / (name + ".blif")).string();
    std::ofstream(path) << text;
    return path;
}

} // namespace

int main(int argc, char** argv) {
    int max_bits = 14;
    std::vector<std::string> circuits;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--max-bits" && i + 1 < argc) {
            max_bits = std::atoi(argv[++i]);
        } else {
            circuits.push_back(argument);
        }
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "trelvane-bench-forward";
    std::filesystem::create_directories(folder);

    std::cout << "model         output    check         ok explored findings   seconds "
                 "states/s"
              << std::endl;
    for (int bits = 4; bits <= max_bits; bits += 2) {
        run_checks("counter" + std::to_string(bits),
                   write_model(folder, "counter" + std::to_string(bits), counter_blif(bits)));
    }
    for (int bits = 4; bits <= max_bits; bits += 2) {
        run_checks("shift" + std::to_string(bits),
                   write_model(folder, "shift" + std::to_string(bits), shift_blif(bits)));
    }
    // Loading writes a log beside the model: work on copies, never in the circuits' folder.
    for (const std::string& path : circuits) {
        const std::filesystem::path copy = folder / std::filesystem::path(path).filename();
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
        run_checks(std::filesystem::path(path).stem().string(), copy.string());
    }
    return 0;
}
