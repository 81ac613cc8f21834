// Standard BLIF text to a netlist: lines, models, then the flat synchronous netlist.
#include "standard_blif/reader.h"

#include "standard_blif/flatten.h"
#include "standard_blif/models.h"
#include "standard_blif/refusal.h"
#include "standard_blif/text_lines.h"

standard_blif_read read_standard_blif(const std::string& text, const std::string& file) {
    standard_blif_read result;
    try {
        result.model = flatten_blif_models(read_blif_models(split_blif_lines(text), file), file);
        result.read = true;
    } catch (const blif_refusal& refusal) {
        result.message = refusal.what();
    }
    return result;
}
