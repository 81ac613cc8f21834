// Times the load of generated BLIF models of growing size (25,000 to 100,000 lines), to
// show that loading grows linearly with the file, by the BLIF grammar and by the standard
// reader; then both readers on the benchmark circuits, and the standard reader on their
// sources.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "blif/load.h"
#include "load/model_load.h"
#include "netlist/build.h"
#include "standard_blif/reader.h"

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

using load_function = bool (*)(const std::string& path);

bool subset_load(const std::string& path) {
    const blif_load_result result = load_blif_model(path);
    std::filesystem::remove(result.log_name);
    return result.loaded;
}

bool standard_load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const standard_blif_read read = read_standard_blif(text, path);
    if (!read.read)
        return false;
    built_automaton built = build_automaton(read.model);
    return built.automaton && built.automaton->sort().empty();
}

// The processor time of one load in milliseconds, or -1 when it failed.
double cpu_ms(load_function load, const std::string& path) {
    std::cerr.setstate(std::ios::failbit); // silence the loader's progress lines
    const std::clock_t start = std::clock();
    const bool loaded = load(path);
    const std::clock_t stop = std::clock();
    std::cerr.clear();
    return loaded ? 1000.0 * static_cast<double>(stop - start) / CLOCKS_PER_SEC : -1;
}

// Total processor time of each reader over the circuits of a folder, read from a copy:
// loading writes a log beside the model.
void time_folder(const std::string& label, const std::filesystem::path& source, bool both) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "trelvane_blif_load_circuits";
    std::filesystem::remove_all(folder);
    std::filesystem::copy(source, folder);
    double subset = 0, standard = 0;
    long lines = 0;
    int files = 0, failed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".blif")
            continue;
        const std::string path = entry.path().string();
        const double grammar = both ? cpu_ms(subset_load, path) : 0;
        const double reader = cpu_ms(standard_load, path);
        failed += (grammar < 0 || reader < 0) ? 1 : 0;
        subset += grammar, standard += reader, lines += count_lines(path), ++files;
    }
    std::printf("%-22s %5d files %8ld lines  grammar %8.1f ms  standard %8.1f ms  failed %d\n",
                label.c_str(), files, lines, subset, standard, failed);
    std::filesystem::remove_all(folder);
}

} // namespace

int main() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    std::printf("%10s %18s %18s\n", "lines", "grammar cpu (ms)", "standard cpu (ms)");
    for (long size : {25000L, 50000L, 100000L}) {
        const std::string path =
            write_model(folder / ("trelvane_blif_load_" + std::to_string(size) + ".blif"), size);
        const double grammar = cpu_ms(subset_load, path);
        const double standard = cpu_ms(standard_load, path);
        if (grammar < 0 || standard < 0) {
            std::fprintf(stderr, "load of %s failed\n", path.c_str());
            return 1;
        }
        std::printf("%10ld %18.1f %18.1f\n", count_lines(path), grammar, standard);
        std::filesystem::remove(path);
    }
    const std::filesystem::path circuits = TRELVANE_BENCH_CIRCUITS_DIR;
    time_folder("bench/circuits/clean", circuits / "clean", true);
    time_folder("bench/circuits/original", circuits / "original", false);
    return 0;
}
