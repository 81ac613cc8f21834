// Times the load of generated BLIF models of growing size (25,000 to 100,000 lines), to
// show that loading grows linearly with the file.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "load/model_load.h"

namespace {

// A model of about `lines` lines: 100 inputs, 100 outputs, 2000 registers, and a chain of
// two-input gates, each reading two earlier signals chosen pseudo-randomly.
std::string write_model(const std::filesystem::path& path, long lines) {
    const int inputs = 100, outputs = 100, registers = 2000;
    const long gates = (lines - 3 - registers - 2 * (registers + outputs)) / 3;
    std::ofstream out(path);
    unsigned long seed = 12345;
    const auto earlier_signal = [&](long gate) {
        seed = seed * 6364136223846793005UL + 1442695040888963407UL;
        const long pick = static_cast<long>((seed >> 33) % (inputs + registers + gate));
        if (pick < inputs)
            return "i" + std::to_string(pick);
        if (pick < inputs + registers)
            return "r" + std::to_string(pick - inputs);
        return "g" + std::to_string(pick - inputs - registers);
    };

    out << ".model generated\n.inputs";
    for (int i = 0; i < inputs; ++i)
        out << " i" << i;
    out << "\n.outputs";
    for (int i = 0; i < outputs; ++i)
        out << " o" << i;
    out << "\n";
    for (int k = 0; k < registers; ++k)
        out << ".latch n" << k << " r" << k << " " << (k % 2) << "\n";
    for (long g = 0; g < gates; ++g)
        out << ".names " << earlier_signal(g) << " " << earlier_signal(g) << " g" << g
            << "\n11 1\n00 1\n";
    for (int k = 0; k < registers; ++k)
        out << ".names g" << (gates - 1 - k) << " n" << k << "\n1 1\n";
    for (int i = 0; i < outputs; ++i)
        out << ".names g" << (gates - 1 - registers - i) << " o" << i << "\n0 1\n";
    out << ".end\n";
    return path.string();
}

long count_lines(const std::string& path) {
    std::ifstream in(path);
    long lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

} // namespace

int main() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    std::printf("%10s %12s %12s %14s\n", "lines", "wall (ms)", "cpu (ms)", "cpu/line (us)");
    for (long size : {25000L, 50000L, 100000L}) {
        const std::string path =
            write_model(folder / ("trelvane_blif_load_" + std::to_string(size) + ".blif"), size);
        const long lines = count_lines(path);

        std::cerr.setstate(std::ios::failbit); // silence the loader's progress lines
        const std::clock_t cpu_start = std::clock();
        const auto start = std::chrono::steady_clock::now();
        const blif_load_result result = load_model(path);
        const auto stop = std::chrono::steady_clock::now();
        const std::clock_t cpu_stop = std::clock();
        std::cerr.clear();

        if (!result.loaded) {
            std::fprintf(stderr, "load of %s failed: %s\n", path.c_str(), result.message.c_str());
            return 1;
        }
        const double ms = std::chrono::duration<double, std::milli>(stop - start).count();
        const double cpu_ms = 1000.0 * static_cast<double>(cpu_stop - cpu_start) / CLOCKS_PER_SEC;
        std::printf("%10ld %12.1f %12.1f %14.2f\n", lines, ms, cpu_ms, 1000.0 * cpu_ms / lines);
        std::filesystem::remove(path);
        std::filesystem::remove(result.log_name);
    }
    return 0;
}
