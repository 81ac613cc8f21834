// The load of one AIGER model: the file's bytes, their netlist, its automaton.
#include "aiger/load.h"

#include <fstream>
#include <iterator>

#include "aiger/aiger_file.h"
#include "aiger/to_netlist.h"
#include "netlist/load_result.h"

namespace {

// The file's netlist; the file itself is let go before the automaton is built.
aiger_netlist netlist_of(const std::string& bytes, std::string& error) {
    const aiger_read_result read = read_aiger(bytes);
    error = read.error;
    return error.empty() ? netlist_of_aiger(read.file) : aiger_netlist{};
}

} // namespace

blif_load_result load_aiger_model(const std::string& path) {
    blif_load_result result;
    result.log_name = path + ".log";
    result.rst_name = path + ".rst";
    std::ofstream log_stream(result.log_name);
    std::ifstream in(path, std::ios::binary);
    in.peek();
    if (!in.is_open() || in.bad()) {
        result.message = file_not_found_message;
        return result;
    }
    in.clear();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const aiger_netlist translated = netlist_of(bytes, error);
    if (!error.empty()) {
        result.message = path + ": " + error;
        return result;
    }
    load_netlist(translated.model, path, result);
    if (!result.loaded)
        return result;
    result.witness_inputs = translated.inputs;
    result.witness_latches = translated.latches;
    return result;
}
