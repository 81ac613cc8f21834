// Translation of an AIGER file into a netlist: one two-input cover per AND gate, buffers
// and inverters where a latch or an output reads a literal.
#include "aiger/to_netlist.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Turns a checked AIGER file into named signals and covers. Names come first: the items' names are
// made unique, then a prefix for internal signals is chosen against them, then each defined
// variable gets its signal in one table. After that, gates, latches, constraints and outputs are
// translated by looking literals up in that table. The input must have passed read_aiger, because
// literals index the table without a check. The result is moved out at the end, so an object
// serves one run().
class translation {
public:
    explicit translation(const aiger_file& file) : file_(file) {}

    aiger_netlist run() {
        name_items();
        choose_internal_prefix();
        // Entry 0 stays empty, as constants are handled before the table is consulted.
        signal_of_variable_.resize(std::size_t{file_.max_variable} + 1);
        for (std::size_t k = 0; k < file_.inputs.size(); ++k)
            signal_of_variable_[file_.inputs[k] / 2] = result_.inputs[k];
        for (std::size_t k = 0; k < file_.latches.size(); ++k)
            signal_of_variable_[file_.latches[k].literal / 2] = result_.latches[k];
        // Gates are named in a pass of their own because an ASCII file may list a gate before one
        // that it reads; its entry must exist when add_and() looks it up.
        for (const aiger_and& gate : file_.ands)
            signal_of_variable_[gate.output / 2] = internal(std::to_string(gate.output / 2));

        netlist& model = result_.model;
        model.inputs = result_.inputs;
        for (const aiger_and& gate : file_.ands)
            add_and(gate);
        for (std::size_t k = 0; k < file_.latches.size(); ++k) {
            const aiger_latch& latch = file_.latches[k];
            // Reset 0 or 1 fixes the start value; the remaining case is the latch's own literal,
            // which leaves it free.
            const initial_value initial = latch.reset == 0   ? initial_value::zero
                                          : latch.reset == 1 ? initial_value::one
                                                             : initial_value::free;
            model.registers.push_back({signal_of(latch.next), result_.latches[k], initial});
        }
        for (std::size_t k = 0; k < file_.constraints.size(); ++k) {
            const std::string name = internal("constraint" + std::to_string(k));
            add_conjunction({file_.constraints[k]}, name);
            model.constraints.push_back(name);
        }
        // With bad-state properties present, the plain outputs get witness number -1 and the bad
        // states count from 0; without them the outputs take the numbers.
        const bool bad_are_properties = !file_.bad.empty();
        for (std::size_t k = 0; k < file_.outputs.size(); ++k)
            add_output(output_names_[k], file_.outputs[k],
                       bad_are_properties ? -1 : static_cast<int>(k));
        for (std::size_t k = 0; k < file_.bad.size(); ++k)
            add_output(bad_names_[k], file_.bad[k], static_cast<int>(k));
        return std::move(result_);
    }

private:
    void name_items() {
        result_.inputs = names_of(file_.input_names, 'i');
        result_.latches = names_of(file_.latch_names, 'l');
        output_names_ = names_of(file_.output_names, 'o');
        bad_names_ = names_of(file_.bad_names, 'b');
    }
    std::vector<std::string> names_of(const std::vector<std::string>& symbols, char letter) {
        std::vector<std::string> names;
        names.reserve(symbols.size());
        for (std::size_t k = 0; k < symbols.size(); ++k) {
            std::string name = symbols[k].empty() ? letter + std::to_string(k) : symbols[k];
            // Control characters and DEL are replaced along with blanks, so "a b" becomes "a_b".
            // The unsigned cast keeps bytes above 127 from counting as negative and being
            // replaced.
            std::replace_if(
                name.begin(), name.end(),
                [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; }, '_');
            std::string unique = name;
            // taken_ is shared by the four lists, so an earlier item keeps its name: with an input
            // x, a latch x becomes x_1, or x_2 if x_1 is taken too.
            for (int suffix = 1; !taken_.insert(unique).second; ++suffix)
                unique = name + "_" + std::to_string(suffix);
            names.push_back(unique);
        }
        return names;
    }
    // Signals the file does not name start with a prefix that no name of the file starts
    // with, so that they never meet one.
    void choose_internal_prefix() {
        prefix_ = "n";
        const auto clashes = [this](const std::string& name) {
            return name.compare(0, prefix_.size(), prefix_) == 0;
        };
        // A file name "next" clashes with "n", so "_n" is tried, then "__n". The loop ends at the
        // latest when the prefix is longer than the longest name.
        while (std::any_of(taken_.begin(), taken_.end(), clashes))
            prefix_ = "_" + prefix_;
    }
    std::string internal(const std::string& suffix) const { return prefix_ + suffix; }

    // The signal whose value is the literal, made the first time it is asked for.
    std::string signal_of(aiger_literal literal) {
        if (literal <= 1) {
            const std::string name = internal(literal == 0 ? "false" : "true");
            // The counter lets just the first request add the cover. No rows make the constant
            // false; a single row holding the output's 1 makes it true.
            if (constants_made_[literal]++ == 0)
                result_.model.covers.push_back(
                    {{name}, literal == 0 ? cover_rows{} : cover_rows{{1}}});
            return name;
        }
        const std::string& positive = signal_of_variable_[literal / 2];
        if (literal % 2 == 0)
            return positive;
        const std::string name = positive + "_not";
        // insert() succeeds once per variable, so several latches reading the same negated literal
        // share one inverter.
        if (inverted_.insert(literal / 2).second)
            result_.model.covers.push_back({{positive, name}, {{0, 1}}});
        return name;
    }

    // A cover whose single row is the conjunction of the literals, as `defined`; constants
    // and repeats folded.
    void add_conjunction(std::vector<aiger_literal> literals, const std::string& defined) {
        // Sorting puts a literal next to its negation, as 6 and 7, so one look at the neighbour
        // finds a contradiction. Literals 6 and 9 give the signals of variables 3 and 4 and the
        // row 1 0 1, the last entry being the output.
        std::sort(literals.begin(), literals.end());
        literals.erase(std::unique(literals.begin(), literals.end()), literals.end());
        netlist_cover cover;
        cover_row row;
        for (std::size_t k = 0; k < literals.size(); ++k) {
            const aiger_literal literal = literals[k];
            if (literal == 1)
                continue;
            const bool opposite = k + 1 < literals.size() && literals[k + 1] == (literal ^ 1);
            // One false factor settles the result, so the signal gets a cover without rows and the
            // half-built one is dropped.
            if (literal == 0 || opposite) {
                result_.model.covers.push_back({{defined}, {}});
                return;
            }
            cover.names.push_back(signal_of_variable_[literal / 2]);
            row.push_back(literal % 2 == 0 ? 1 : 0);
        }
        // If the literals were all 1, no input was added, and the row is the output's 1 alone:
        // constant true.
        cover.names.push_back(defined);
        row.push_back(1);
        cover.rows.push_back(std::move(row));
        result_.model.covers.push_back(std::move(cover));
    }

    void add_and(const aiger_and& gate) {
        add_conjunction({gate.left, gate.right}, signal_of_variable_[gate.output / 2]);
    }

    // The output gets its own cover, a buffer or inverter of the literal, so it keeps its name
    // even when several outputs read the same literal.
    void add_output(const std::string& name, aiger_literal literal, int witness_number) {
        result_.model.outputs.push_back(name);
        model_property property = output_property(name);
        property.witness_number = witness_number;
        result_.model.properties.push_back(property);
        add_conjunction({literal}, name);
    }

    const aiger_file& file_;
    aiger_netlist result_;
    std::unordered_set<std::string> taken_;
    std::vector<std::string> output_names_;
    std::vector<std::string> bad_names_;
    std::string prefix_;
    std::vector<std::string> signal_of_variable_;
    // Holds variables, not literals.
    std::unordered_set<aiger_literal> inverted_;
    int constants_made_[2] = {0, 0};
};

} // namespace

aiger_netlist netlist_of_aiger(const aiger_file& file) {
    return translation(file).run();
}
