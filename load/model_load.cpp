// The choice of reader for a model file, by its extension.
#include "load/model_load.h"

#include <filesystem>

#include "aiger/load.h"

blif_load_result load_model(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".aag" || extension == ".aig")
        return load_aiger_model(path);
    return load_blif_model(path);
}
