// Standard BLIF text to a netlist: lines, models, yosys's cells made logic, then the flat
// synchronous netlist.
#include "standard_blif/reader.h"

#include "standard_blif/cell_library.h"
#include "standard_blif/flatten.h"
#include "standard_blif/models.h"
#include "standard_blif/refusal.h"
#include "standard_blif/text_lines.h"

standard_blif_read read_standard_blif(const std::string& text, const std::string& file) {
    standard_blif_read result;
    try {
        std::vector<blif_model> models = read_blif_models(split_blif_lines(text), file);
        expand_library_cells(models, file);
        result.model = flatten_blif_models(models, file);
        result.read = true;
    } catch (const blif_refusal& refusal) {
        result.message = refusal.what();
    }
    return result;
}
