// Reading the directives of standard BLIF models, line by line.
#include "standard_blif/models.h"

#include <algorithm>
#include <set>

#include "standard_blif/refusal.h"

namespace {

// Directives that carry timing, area or naming data only: nothing of the logic.
const std::set<std::string> skipped_directives = {
    ".cname",
    ".attr",
    ".param",
    ".area",
    ".delay",
    ".wire_load_slope",
    ".wire",
    ".input_arrival",
    ".default_input_arrival",
    ".output_required",
    ".default_output_required",
    ".input_drive",
    ".default_input_drive",
    ".output_load",
    ".default_output_load",
    ".max_input_load",
    ".default_max_input_load",
};

// Directives of the format whose meaning this reader does not take in.
const std::set<std::string> unsupported_directives = {
    ".mlatch",      ".search", ".start_kiss", ".end_kiss",
    ".latch_order", ".code",   ".cycle",      ".clock_event",
};

// Only the spelling is checked against this set. The level-sensitive and asynchronous types pass
// here and are refused when the models are flattened.
const std::set<std::string> latch_types = {"fe", "re", "ah", "al", "as"};

// A small state machine fed one line at a time. The last element of models_ is the model being
// read, and the flags say what the previous lines opened. The caller reads every line, then calls
// end_expected, then takes the models.
class model_reader {
public:
    explicit model_reader(const std::string& file) : file_(file) {}

    // The line must hold at least one word.
    void read(const blif_line& line) {
        const blif_word& first = line.front();
        // Everything up to .end is passed over here, including .names blocks and their rows, so
        // that external don't-cares never turn into logic of the model.
        if (in_external_dont_care_) {
            if (first.text == ".end")
                end_model();
            return;
        }
        if (first.text.empty() || first.text[0] != '.') {
            add_row(line);
            return;
        }
        // Any directive ends the current cover, so a row after .latch, say, is refused. It also
        // has to happen before a branch below adds to covers or models_, which may move the block
        // that cover_ points to.
        cover_ = nullptr;
        const std::string& directive = first.text;
        if (directive == ".model") {
            start_model(line);
            return;
        }
        if (skipped_directives.count(directive)) {
            // The name goes to the instance on the directive just before. With any other directive
            // in between, or on a second .cname, the flag is already cleared and the name is
            // ignored.
            if (directive == ".cname" && line.size() > 1 && last_was_instance_)
                current(first).instances.back().name = line[1].text;
            last_was_instance_ = false;
            return;
        }
        // Cleared before the dispatch, because add_instance sets it again.
        last_was_instance_ = false;
        if (unsupported_directives.count(directive))
            refuse(file_, first.line, "directive " + directive + " is not supported");
        // From here on every directive needs an open model, .end included.
        blif_model& model = current(first);
        if (directive == ".inputs" || directive == ".clock") {
            // A clock is an input of the file; the latches decide that it is no input of
            // the model.
            model.inputs.insert(model.inputs.end(), line.begin() + 1, line.end());
        } else if (directive == ".outputs") {
            // Several .outputs lines add up in order, and each word keeps its own line for later
            // messages.
            model.outputs.insert(model.outputs.end(), line.begin() + 1, line.end());
        } else if (directive == ".names") {
            add_cover(model, line);
        } else if (directive == ".latch") {
            add_latch(model, line);
        } else if (directive == ".subckt" || directive == ".gate") {
            add_instance(model, line);
        } else if (directive == ".conn") {
            if (line.size() != 3)
                refuse(file_, first.line, ".conn needs two names, a source and a copy");
            // A buffer: ".conn a b" becomes the cover of b with input a and the single row 1 1, so
            // b is 1 exactly when a is 1.
            model.covers.push_back({{line[1].text, line[2].text}, {{1, 1}}, first.line});
        } else if (directive == ".blackbox") {
            model.black_box = true;
        } else if (directive == ".exdc") {
            // The model stays open, so a file that is cut inside this section is still refused for
            // its missing .end.
            in_external_dont_care_ = true;
        } else if (directive == ".end") {
            end_model();
        } else {
            refuse(file_, first.line, "unknown directive " + directive);
        }
    }

    // A model still open at the next .model or at the end of the file: the file was cut.
    void end_expected(int line) const {
        if (open_)
            refuse(file_, line, "model " + models_.back().name + " has no .end");
    }

    // Moves the list out, so it is to be called once, after the last line.
    std::vector<blif_model> models() { return std::move(models_); }

private:
    blif_model& current(const blif_word& directive) {
        if (!open_)
            refuse(file_, directive.line, directive.text + " outside a .model");
        return models_.back();
    }

    void start_model(const blif_line& line) {
        // Models do not nest: a .model before the previous one's .end is refused.
        end_expected(line.front().line);
        blif_model model;
        model.line = line.front().line;
        if (line.size() > 1)
            model.name = line[1].text;
        models_.push_back(std::move(model));
        open_ = true;
    }

    // One .end closes both the model and a don't-care section inside it.
    void end_model() {
        open_ = false;
        in_external_dont_care_ = false;
    }

    // A single name is enough: it is then a constant, whose rows hold just the output value. A
    // block without rows is kept with an empty list.
    void add_cover(blif_model& model, const blif_line& line) {
        if (line.size() < 2)
            refuse(file_, line.front().line, ".names needs the name of the signal it defines");
        blif_cover_block cover;
        for (auto word = line.begin() + 1; word != line.end(); ++word)
            cover.names.push_back(word->text);
        cover.line = line.front().line;
        model.covers.push_back(std::move(cover));
        // Taken after the push, since it must point to the stored block and not to the local one.
        cover_ = &model.covers.back();
        cover_has_on_set_ = cover_has_off_set_ = false;
    }

    // One row: the input columns (0, 1, -) and the output (0 or 1), written as one word
    // and the output, or with blanks anywhere.
    void add_row(const blif_line& line) {
        const blif_word& first = line.front();
        if (cover_ == nullptr)
            refuse(file_, first.line, "word " + first.text + " outside a .names block");
        // Joining the words makes "1- 1", "1 - 1" and "1-1" the same row. For ".names a b y" each
        // gives the three characters 1-1 and is stored as {1, 2, 1}, where 2 stands for the dash.
        std::string text;
        std::string shown;
        for (const blif_word& word : line) {
            text += word.text;
            shown += (shown.empty() ? "" : " ") + word.text;
        }
        const std::string& defined = cover_->names.back();
        const std::size_t columns = cover_->names.size();
        const std::string what = "cover of " + defined + ": row " + shown;
        // Checked before the loop, which indexes text by column.
        if (text.size() != columns)
            refuse(file_, first.line,
                   what + " has " + std::to_string(text.size()) + " values, expected " +
                       std::to_string(columns));
        cover_row row;
        for (std::size_t i = 0; i < columns; ++i) {
            const char c = text[i];
            // The last column is the output, where a dash is not allowed.
            const bool output = i + 1 == columns;
            if (c == '0' || c == '1')
                row.push_back(c - '0');
            else if (c == '-' && !output)
                row.push_back(2);
            else
                refuse(file_, first.line,
                       what + ": " + std::string(1, c) +
                           (output ? " is no output value, expected 0 or 1"
                                   : " is no input value, expected 0, 1 or -"));
        }
        (row.back() == 1 ? cover_has_on_set_ : cover_has_off_set_) = true;
        // All rows of a cover must share one output value, listing either when the signal is 1 or
        // when it is 0. The two flags start afresh with each .names.
        if (cover_has_on_set_ && cover_has_off_set_)
            refuse(file_, first.line, what + ": rows with output 1 and 0 in one cover");
        cover_->rows.push_back(std::move(row));
    }

    void add_latch(blif_model& model, const blif_line& line) {
        const int number = line.front().line;
        // Words after the directive: 2 is input and output, 3 adds an initial value, 4 adds type
        // and control, 5 has both.
        const std::size_t count = line.size() - 1;
        if (count < 2 || count > 5)
            refuse(file_, number, ".latch needs: input output [type control] [initial value]");
        blif_latch_line latch;
        latch.input = line[1].text;
        latch.output = line[2].text;
        latch.line = number;
        const std::string what = "latch " + latch.output + ": ";
        // Type and control come only as a pair, so in ".latch d q re" the word re is taken as an
        // initial value and refused.
        if (count >= 4) {
            latch.type = line[3].text;
            latch.control = line[4].text;
            if (!latch_types.count(latch.type))
                refuse(file_, number,
                       what + "type " + latch.type + ", expected fe, re, ah, al or as");
        }
        if (count == 3 || count == 5) {
            // The initial value is the last word in both forms: line[3] in ".latch d q 0" and
            // line[5] in ".latch d q re clk 0". The values 2 and 3 leave the default of the field
            // in place.
            const std::string& value = line[count].text;
            if (value == "0")
                latch.initial = initial_value::zero;
            else if (value == "1")
                latch.initial = initial_value::one;
            else if (value != "2" && value != "3")
                refuse(file_, number, what + "initial value " + value + ", expected 0, 1, 2 or 3");
        }
        model.latches.push_back(std::move(latch));
    }

    // Does not ask whether the model exists, because it may be defined further down the file or be
    // a library cell; that is settled once all models are read.
    void add_instance(blif_model& model, const blif_line& line) {
        const blif_word& first = line.front();
        if (line.size() < 2)
            refuse(file_, first.line, first.text + " needs the name of a model");
        blif_instance instance;
        instance.directive = first.text;
        instance.model = line[1].text;
        instance.line = first.line;
        for (auto word = line.begin() + 2; word != line.end(); ++word) {
            // Splits at the first equal sign, so "A=n=1" connects port A to the signal n=1. An
            // empty name on either side is refused.
            const std::size_t equal = word->text.find('=');
            if (equal == std::string::npos || equal == 0 || equal + 1 == word->text.size())
                refuse(file_, word->line,
                       first.text + " " + instance.model + ": " + word->text +
                           " is not formal=actual");
            instance.connections.push_back(
                {{word->text.substr(0, equal), word->line}, word->text.substr(equal + 1)});
        }
        model.instances.push_back(std::move(instance));
        last_was_instance_ = true;
    }

    const std::string& file_;
    // In file order, which matters because the first one becomes the top.
    std::vector<blif_model> models_;
    bool open_ = false;
    bool in_external_dont_care_ = false;
    bool last_was_instance_ = false;
    blif_cover_block* cover_ = nullptr; // the .names block that rows extend, if any
    bool cover_has_on_set_ = false;
    bool cover_has_off_set_ = false;
};

} // namespace

std::vector<blif_model> read_blif_models(const std::vector<blif_line>& lines,
                                         const std::string& file) {
    model_reader reader(file);
    for (const blif_line& line : lines)
        reader.read(line);
    reader.end_expected(lines.empty() ? 1 : lines.back().back().line);
    std::vector<blif_model> models = reader.models();
    // Guarantees the caller at least one model, which the flattening relies on when it takes the
    // first as top.
    if (models.empty())
        refuse(file, lines.empty() ? 1 : lines.back().back().line, "no .model in the file");
    return models;
}
