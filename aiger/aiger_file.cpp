// The AIGER reader: one pass over the bytes, a small function per section, every refusal
// carrying the line (or, in the binary gates, the byte offset) where it was found.
#include "aiger/aiger_file.h"

#include <utility>

namespace {

// Parses the bytes of an AIGER file into an aiger_file, stopping at the first refusal. One cursor
// moves forward through header, inputs, latches, outputs, bad-state properties, constraints, gates
// and symbols, in that fixed order, because the header's counts say where a section ends.
// Definitions mark variables as they pass and reads in text lines are noted with their line, so
// undefined reads are judged after the gates, when forward references are settled. A refusal
// travels as a format_error, which read_aiger turns into the result's error text.
struct format_error {
    std::string text;
};

// Beyond this many variables (67 million), a file's inputs alone, which a binary file
// declares by their count, would take more memory than any model this program can check.
constexpr std::uint64_t largest_variable = (std::uint64_t{1} << 26) - 1;

// Good for one read() per object: the cursor and tables are not reset, and file_ is moved out at
// the end. The bytes are held by reference and must outlive the reader.
class aiger_reader {
public:
    explicit aiger_reader(const std::string& bytes) : bytes_(bytes) {}

    aiger_file read() {
        read_header();
        read_inputs();
        read_latches();
        read_literal_lines(file_.outputs, "output");
        read_literal_lines(file_.bad, "bad-state property");
        read_literal_lines(file_.constraints, "constraint");
        if (binary_)
            read_binary_ands();
        else
            read_ascii_ands();
        check_uses();
        read_symbols();
        return std::move(file_);
    }

private:
    [[noreturn]] void fail(const std::string& reason) const {
        throw format_error{"line " + std::to_string(line_) + ": " + reason};
    }
    [[noreturn]] void fail_at_byte(std::size_t offset, const std::string& reason) const {
        throw format_error{"byte " + std::to_string(offset) + ": " + reason};
    }

    bool at_end() const { return position_ >= bytes_.size(); }
    // The '\0' given at the end is no digit, blank or newline, so the callers' tests fail there
    // without a bounds check of their own; at_end() tells it from a real zero byte when the
    // message is chosen.
    char peek() const { return at_end() ? '\0' : bytes_[position_]; }

    std::uint64_t number() {
        if (peek() < '0' || peek() > '9')
            fail(at_end() ? "the file ends where a number was expected"
                          : "expected a number, found " + shown(peek()));
        std::uint64_t value = 0;
        while (peek() >= '0' && peek() <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(peek() - '0');
            // Tested after each digit, so value is at most 4294967295 before the next
            // multiplication and the 64-bit arithmetic cannot wrap.
            if (value > 0xffffffffULL)
                fail("number too large");
            ++position_;
        }
        return value;
    }
    void space() {
        if (peek() != ' ')
            fail(at_end() ? "the file ends inside a line"
                          : "expected a blank, found " + shown(peek()));
        ++position_;
    }
    // A missing newline at the very end of the file is forgiven.
    void end_of_line() {
        if (at_end())
            return;
        // A carriage return is refused here, as byte 13, so lines must end in a bare newline.
        if (peek() != '\n')
            fail("expected the end of the line, found " + shown(peek()));
        ++position_;
        ++line_;
    }
    static std::string shown(char c) {
        if (c == '\n')
            return "the end of the line";
        // The cast comes first because plain char may be signed: byte 0xC3 would compare as
        // negative instead of being shown as 195.
        if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) >= 127)
            return "byte " + std::to_string(static_cast<unsigned char>(c));
        return std::string("'") + c + "'";
    }

    // Needs max_variable from read_header(). With M = 5 the largest literal is 11, the negation of
    // variable 5. The range check also keeps value / 2 a valid index into defined_, and the cap on
    // M makes the cast to 32 bits lossless.
    aiger_literal literal() {
        const std::uint64_t value = number();
        if (value > 2 * std::uint64_t{file_.max_variable} + 1)
            fail("literal " + std::to_string(value) + " is out of range (the largest is " +
                 std::to_string(2 * std::uint64_t{file_.max_variable} + 1) + ")");
        return static_cast<aiger_literal>(value);
    }
    // Notes the read instead of judging it, as the definition may stand on a later line. Call it
    // before end_of_line(), which moves line_ on.
    aiger_literal used_literal() {
        const aiger_literal value = literal();
        uses_.emplace_back(value, line_);
        return value;
    }
    // A literal that defines a variable: even, not a constant, defined once.
    aiger_literal defining_literal(const char* what) {
        const aiger_literal value = literal();
        if (value < 2 || value % 2 != 0)
            fail(std::string(what) + " literal " + std::to_string(value) +
                 " is not an even literal above 1");
        define(value, what);
        return value;
    }
    // Indexes defined_ unchecked, so value / 2 must not exceed M: literal() ensures it for written
    // literals, the header's exact sum for the implied ones of a binary file.
    void define(aiger_literal value, const char* what) {
        if (defined_[value / 2])
            fail(std::string(what) + " literal " + std::to_string(value) + " defines variable " +
                 std::to_string(value / 2) + " a second time");
        defined_[value / 2] = true;
    }

    void read_header() {
        const std::string magic = bytes_.substr(0, 3);
        if (magic != "aag" && magic != "aig")
            fail("the file does not start with 'aag' or 'aig'");
        binary_ = magic == "aig";
        position_ = 3;
        std::vector<std::uint64_t> fields;
        // Takes up to nine numbers, in the order M I L O A B C J F. A tenth is left unread, so
        // end_of_line() refuses it; a header of five is padded with zeros below.
        while (peek() == ' ' && fields.size() < 9) {
            ++position_;
            fields.push_back(number());
        }
        if (fields.size() < 5)
            fail("the header needs at least M I L O A, it has " + std::to_string(fields.size()) +
                 " numbers");
        end_of_line();
        fields.resize(9, 0);
        const std::uint64_t m = fields[0], i = fields[1], l = fields[2], a = fields[4];
        // Filled by position: header_counts declares its members in the header's order after M,
        // with ands fourth, and reordering them would swap counts silently.
        counts_ = {fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
        if (m > largest_variable)
            fail_header("M = " + std::to_string(m) + " is more variables than this reader takes");
        // Binary variables are numbered without gaps, so M must equal the sum: "aig 5 2 1 1 2"
        // passes as 2 + 1 + 2. ASCII files may leave numbers unused, so a larger M passes there.
        // number() limits each field to 32 bits, so the sum cannot wrap.
        if (binary_ ? m != i + l + a : m < i + l + a)
            fail_header("the header does not add up: M = " + std::to_string(m) +
                        " but I + L + A = " + std::to_string(i + l + a));
        if (fields[7] != 0)
            fail_header("J = " + std::to_string(fields[7]) +
                        ": justice properties are liveness, not safety, and are not read");
        if (fields[8] != 0)
            fail_header("F = " + std::to_string(fields[8]) +
                        ": fairness constraints are liveness, not safety, and are not read");
        // Every item but a binary file's inputs takes at least two bytes, so a count beyond
        // the file's size is a header that lies, refused before anything is allocated.
        const std::uint64_t items = (binary_ ? 0 : i) + l + fields[3] + fields[5] + fields[6] + a;
        if (items > bytes_.size())
            fail_header("the header announces " + std::to_string(items) +
                        " items, more than the file can hold");
        file_.max_variable = static_cast<std::uint32_t>(m);
        defined_.assign(m + 1, false);
        // Variable 0 stands for the constants, literals 0 and 1, so reading them passes
        // check_uses().
        defined_[0] = true;
    }
    // The header's line end may already have moved line_ to 2, so it is set back before the
    // message is built.
    [[noreturn]] void fail_header(const std::string& reason) {
        line_ = 1;
        fail(reason);
    }

    void read_inputs() {
        const std::size_t count = static_cast<std::size_t>(counts_.inputs);
        file_.inputs.reserve(count);
        for (std::size_t k = 0; k < count; ++k) {
            if (binary_) {
                // A binary file does not write its inputs: three of them are literals 2, 4 and 6
                // by position.
                file_.inputs.push_back(static_cast<aiger_literal>(2 * (k + 1)));
                define(file_.inputs.back(), "input");
                continue;
            }
            file_.inputs.push_back(defining_literal("input"));
            end_of_line();
        }
        // The table's size is the index limit in read_symbols(), and an empty entry means unnamed.
        file_.input_names.resize(count);
    }

    void read_latches() {
        const std::size_t count = static_cast<std::size_t>(counts_.latches);
        file_.latches.reserve(count);
        for (std::size_t k = 0; k < count; ++k) {
            aiger_latch latch;
            if (binary_) {
                // Latches continue the inputs' numbering: after 2 inputs the first latch is 2 * (2
                // + 0 + 1) = 6, and its line starts with the next-state literal.
                latch.literal = static_cast<aiger_literal>(2 * (counts_.inputs + k + 1));
                define(latch.literal, "latch");
            } else {
                latch.literal = defining_literal("latch");
                space();
            }
            latch.next = used_literal();
            // The reset is optional and defaults to 0. It is read with literal(), not
            // used_literal(), because the check below admits just the constants and the latch
            // itself, which are already defined.
            if (peek() == ' ') {
                ++position_;
                latch.reset = literal();
                if (latch.reset > 1 && latch.reset != latch.literal)
                    fail("reset " + std::to_string(latch.reset) + " of latch " +
                         std::to_string(latch.literal) + " is neither 0, 1 nor the latch itself");
            }
            end_of_line();
            file_.latches.push_back(latch);
        }
        file_.latch_names.resize(count);
    }

    // The first letter of `what` picks the count, so the word and the vector passed must belong
    // together.
    void read_literal_lines(std::vector<aiger_literal>& literals, const char* what) {
        const std::uint64_t count = what[0] == 'o'   ? counts_.outputs
                                    : what[0] == 'b' ? counts_.bad
                                                     : counts_.constraints;
        for (std::uint64_t k = 0; k < count; ++k) {
            // Tested here so that a truncated file is reported by section; number() would say no
            // more than that a number was expected.
            if (at_end())
                fail("the file ends before its " + std::string(what) + "s");
            literals.push_back(used_literal());
            end_of_line();
        }
        file_.output_names.resize(file_.outputs.size());
        file_.bad_names.resize(file_.bad.size());
    }

    void read_ascii_ands() {
        const std::size_t count = static_cast<std::size_t>(counts_.ands);
        file_.ands.reserve(count);
        for (std::size_t k = 0; k < count; ++k) {
            aiger_and gate;
            gate.output = defining_literal("AND");
            space();
            gate.left = used_literal();
            space();
            gate.right = used_literal();
            // Inputs below the output rule out loops among the gates, whatever the order of their
            // lines. Gate 6 may read 5, but not 6 or 7, which are its own variable.
            for (aiger_literal input : {gate.left, gate.right}) {
                if (input >= gate.output)
                    fail("AND " + std::to_string(gate.output) + " reads " + std::to_string(input) +
                         ", which is not below it");
            }
            end_of_line();
            file_.ands.push_back(gate);
        }
    }

    // The gates follow the latches and inputs in order, each as two deltas in 7-bit groups:
    // output minus left input, then left minus right input.
    void read_binary_ands() {
        const std::size_t count = static_cast<std::size_t>(counts_.ands);
        file_.ands.reserve(count);
        // Starts at the last literal before the gates: 2 inputs and 1 latch give 6, so the first
        // gate is 8 after the increment.
        std::uint64_t output = 2 * (counts_.inputs + counts_.latches);
        for (std::size_t k = 0; k < count; ++k) {
            output += 2;
            const std::size_t start = position_;
            aiger_and gate;
            gate.output = static_cast<aiger_literal>(output);
            // Marked without define(): consecutive numbers cannot repeat, and M = I + L + A keeps
            // the index in range.
            defined_[output / 2] = true;
            const std::uint64_t left_delta = delta(gate.output, start);
            // A delta of at least 1 puts the input below the gate, and one of at most output keeps
            // the subtraction from wrapping. For output 8, deltas 3 and 1 give left 5 and right 4.
            // These reads skip uses_, since the variables below a binary gate are already defined.
            if (left_delta == 0 || left_delta > output)
                fail_at_byte(start, "AND " + std::to_string(output) + " has left delta " +
                                        std::to_string(left_delta) + ": its input is not below it");
            gate.left = static_cast<aiger_literal>(output - left_delta);
            const std::uint64_t right_delta = delta(gate.output, start);
            if (right_delta > gate.left)
                fail_at_byte(start, "AND " + std::to_string(output) + " has right delta " +
                                        std::to_string(right_delta) + ", below literal 0");
            gate.right = static_cast<aiger_literal>(gate.left - right_delta);
            file_.ands.push_back(gate);
        }
    }
    // Low groups come first, and a set top bit announces another byte: 0x82 0x01 is 2 + (1 << 7) =
    // 130.
    std::uint64_t delta(aiger_literal gate, std::size_t start) {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            if (at_end())
                fail_at_byte(position_, "the file ends inside AND " + std::to_string(gate));
            const auto byte = static_cast<unsigned char>(bytes_[position_++]);
            // Five bytes, at shifts 0 to 28, carry 35 bits, enough for a 32-bit literal. Refusing
            // a sixth also keeps the shift below the width of the 64-bit value.
            if (shift > 28)
                fail_at_byte(start, "AND " + std::to_string(gate) + " has a delta too large");
            value |= std::uint64_t{byte & 0x7fu} << shift;
            if ((byte & 0x80u) == 0)
                return value;
        }
    }

    // fail() reports line_, which has moved past the reads by now, so the noted line is put back
    // first.
    void check_uses() {
        for (const auto& [value, line] : uses_) {
            if (!defined_[value / 2]) {
                line_ = line;
                fail("literal " + std::to_string(value) + " reads variable " +
                     std::to_string(value / 2) + ", which nothing defines");
            }
        }
        uses_.clear();
    }

    void read_symbols() {
        while (!at_end()) {
            symbol_start_ = position_;
            const char kind = peek();
            // A lone c opens the comments, whereas c with a number, as in "c0 name", is the symbol
            // of a constraint.
            if (kind == 'c' && (position_ + 1 == bytes_.size() || bytes_[position_ + 1] == '\n'))
                return; // the comment section: free text to the end
            std::vector<std::string>* names = kind == 'i'   ? &file_.input_names
                                              : kind == 'l' ? &file_.latch_names
                                              : kind == 'o' ? &file_.output_names
                                              : kind == 'b' ? &file_.bad_names
                                                            : nullptr;
            if (names == nullptr && kind != 'c')
                fail_symbol("expected a symbol (i, l, o, b or c) or the comments, found " +
                            shown(kind));
            ++position_;
            const std::uint64_t index = symbol_number();
            const std::size_t end = bytes_.find('\n', position_);
            const std::size_t stop = end == std::string::npos ? bytes_.size() : end;
            // The number must be followed by a blank and at least one byte of name. Refusing empty
            // names is what lets an empty slot below mean "not named yet".
            if (peek() != ' ' || position_ + 1 >= stop)
                fail_symbol(std::string("symbol ") + kind + std::to_string(index) + " has no name");
            std::string name = bytes_.substr(position_ + 1, stop - position_ - 1);
            position_ = end == std::string::npos ? stop : stop + 1;
            const std::size_t size = names ? names->size() : file_.constraints.size();
            if (index >= size)
                fail_symbol(std::string("symbol ") + kind + std::to_string(index) +
                            " names nothing: there are " + std::to_string(size));
            if (names != nullptr) { // constraints keep no names
                std::string& slot = (*names)[static_cast<std::size_t>(index)];
                if (!slot.empty())
                    fail_symbol(std::string("symbol ") + kind + std::to_string(index) +
                                " is named twice");
                slot = std::move(name);
            }
            ++line_;
        }
    }
    // Stops taking digits once value reaches 4294967295, so an overlong index cannot wrap into a
    // valid one; digits left over fail the caller's test for a blank. Unlike number(), it reports
    // through fail_symbol(), which gives byte offsets in binary files.
    std::uint64_t symbol_number() {
        if (peek() < '0' || peek() > '9')
            fail_symbol("a symbol's letter must be followed by its number");
        std::uint64_t value = 0;
        while (peek() >= '0' && peek() <= '9' && value < 0xffffffffULL)
            value = value * 10 + static_cast<std::uint64_t>(bytes_[position_++] - '0');
        return value;
    }
    // After binary gates lines have no number that a reader could count: the byte offset
    // of the symbol's line says where it is.
    [[noreturn]] void fail_symbol(const std::string& reason) const {
        if (binary_)
            fail_at_byte(symbol_start_, reason);
        fail(reason);
    }

    struct header_counts {
        std::uint64_t inputs = 0, latches = 0, outputs = 0, ands = 0, bad = 0, constraints = 0;
    };

    const std::string& bytes_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
    std::size_t symbol_start_ = 0;
    bool binary_ = false;
    header_counts counts_;
    aiger_file file_;
    // Indexed by variable, that is literal / 2, with M + 1 entries.
    std::vector<bool> defined_;
    std::vector<std::pair<aiger_literal, std::size_t>> uses_; // literal read, and its line
};

} // namespace

// On a refusal the assignment to result.file does not take place, so the caller gets an empty file
// beside the error. Other exceptions, such as a failed allocation, pass through.
aiger_read_result read_aiger(const std::string& bytes) {
    aiger_read_result result;
    try {
        result.file = aiger_reader(bytes).read();
    } catch (const format_error& error) {
        result.error = error.text;
    }
    return result;
}
