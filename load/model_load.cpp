// The choice of reader for a model file.
#include "load/model_load.h"

blif_load_result load_model(const std::string& path) {
    return load_blif_model(path);
}
