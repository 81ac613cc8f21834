// The cells of yosys's gate library as covers and latches. Each cell's meaning is written
// once, as a function of its pins (as `yosys -p 'help $_SDFFE_PP0P_+'` prints it), and its
// covers list the pin values where that function is 1.
#include "standard_blif/cell_library.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "standard_blif/refusal.h"

namespace {

using pin_values = std::vector<bool>;

struct gate {
    const char* name;
    const char* inputs; // one pin per letter; the output is Y
    bool (*meaning)(const pin_values&);
};

const gate gates[] = {
    {"$_BUF_", "A", [](const pin_values& x) { return bool(x[0]); }},
    {"$_NOT_", "A", [](const pin_values& x) { return !x[0]; }},
    {"$_AND_", "AB", [](const pin_values& x) { return x[0] && x[1]; }},
    {"$_OR_", "AB", [](const pin_values& x) { return x[0] || x[1]; }},
    {"$_XOR_", "AB", [](const pin_values& x) { return x[0] != x[1]; }},
    {"$_NAND_", "AB", [](const pin_values& x) { return !(x[0] && x[1]); }},
    {"$_NOR_", "AB", [](const pin_values& x) { return !(x[0] || x[1]); }},
    {"$_XNOR_", "AB", [](const pin_values& x) { return x[0] == x[1]; }},
    {"$_ANDNOT_", "AB", [](const pin_values& x) { return x[0] && !x[1]; }},
    {"$_ORNOT_", "AB", [](const pin_values& x) { return x[0] || !x[1]; }},
    {"$_MUX_", "ABS", [](const pin_values& x) { return bool(x[2] ? x[1] : x[0]); }},
    {"$_NMUX_", "ABS", [](const pin_values& x) { return !(x[2] ? x[1] : x[0]); }},
    {"$_AOI3_", "ABC", [](const pin_values& x) { return !((x[0] && x[1]) || x[2]); }},
    {"$_OAI3_", "ABC", [](const pin_values& x) { return !((x[0] || x[1]) && x[2]); }},
    {"$_AOI4_", "ABCD", [](const pin_values& x) { return !((x[0] && x[1]) || (x[2] && x[3])); }},
    {"$_OAI4_", "ABCD", [](const pin_values& x) { return !((x[0] || x[1]) && (x[2] || x[3])); }},
};

// $_MUX4_, $_MUX8_, $_MUX16_: data pins A, B, C, ... chosen by the select pins S (lowest
// bit), T, U, V. Their covers are written row by row: one per data pin, 2^20 rows would not do.
struct wide_mux {
    const char* name;
    int select_bits;
};

const wide_mux wide_muxes[] = {{"$_MUX4_", 2}, {"$_MUX8_", 3}, {"$_MUX16_", 4}};

enum class reset_kind { none, asynchronous, synchronous, synchronous_when_enabled };

// One family of registers: the letters after the prefix say what each pin does.
struct register_family {
    const char* prefix;
    // C clock edge (P rising, N falling), then per control pin the level at which it acts
    // (P high, N low): R reset, S set, L load of AD, E enable; v is the reset value, 0 or 1.
    const char* letters;
    reset_kind reset;
};

const register_family register_families[] = {
    {"$_FF_", "", reset_kind::none},
    {"$_DFF_", "C", reset_kind::none},
    {"$_DFF_", "CRv", reset_kind::asynchronous},
    {"$_DFFE_", "CE", reset_kind::none},
    {"$_DFFE_", "CRvE", reset_kind::asynchronous},
    {"$_SDFF_", "CRv", reset_kind::synchronous},
    {"$_SDFFE_", "CRvE", reset_kind::synchronous},
    {"$_SDFFCE_", "CRvE", reset_kind::synchronous_when_enabled},
    {"$_DFFSR_", "CSR", reset_kind::asynchronous},
    {"$_DFFSRE_", "CSRE", reset_kind::asynchronous},
    {"$_ALDFF_", "CL", reset_kind::asynchronous},
    {"$_ALDFFE_", "CLE", reset_kind::asynchronous},
};

// Cells whose meaning is no synchronous logic, by prefix, and why.
const std::pair<const char*, const char*> refused_cells[] = {
    {"$_DLATCH_", "a level-sensitive latch"},
    {"$_DLATCHSR_", "a level-sensitive latch"},
    {"$_SR_", "a set-reset latch"},
    {"$_TBUF_", "a tristate buffer"},
};

struct register_cell {
    const register_family* family = nullptr;
    std::map<char, bool> active; // the level at which each pin acts; C: true for rising
    bool reset_value = false;

    bool has(char pin) const { return active.count(pin) > 0; }
};

std::optional<register_cell> register_cell_named(const std::string& name) {
    for (const register_family& family : register_families) {
        const std::string prefix = family.prefix;
        const std::string letters = family.letters;
        const std::size_t end = prefix.size() + letters.size();
        if (name.size() != end + (letters.empty() ? 0 : 1) ||
            name.compare(0, prefix.size(), prefix))
            continue;
        if (!letters.empty() && name[end] != '_')
            continue;
        register_cell cell;
        cell.family = &family;
        bool valid = true;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const char c = name[prefix.size() + i];
            if (letters[i] == 'v') {
                valid = valid && (c == '0' || c == '1');
                cell.reset_value = c == '1';
            } else {
                valid = valid && (c == 'P' || c == 'N');
                cell.active[letters[i]] = c == 'P';
            }
        }
        if (valid)
            return cell;
    }
    return std::nullopt;
}

// The values a register's logic reads: its pins and the register itself.
struct register_inputs {
    bool D = false, E = false, R = false, S = false, L = false, AD = false, state = false;
};

bool acts(const register_cell& cell, char pin, bool value) {
    return cell.has(pin) && value == cell.active.at(pin);
}

// The value that an active asynchronous pin forces; reset wins over set.
std::optional<bool> forced(const register_cell& cell, const register_inputs& in) {
    if (cell.family->reset != reset_kind::asynchronous)
        return std::nullopt;
    if (acts(cell, 'R', in.R))
        return cell.has('S') ? false : cell.reset_value;
    if (acts(cell, 'S', in.S))
        return true;
    if (acts(cell, 'L', in.L))
        return in.AD;
    return std::nullopt;
}

// The value taken at the clock edge when no asynchronous pin acts.
bool synchronous_next(const register_cell& cell, const register_inputs& in) {
    const bool enabled = !cell.has('E') || acts(cell, 'E', in.E);
    const bool reset = acts(cell, 'R', in.R);
    if (reset && cell.family->reset == reset_kind::synchronous)
        return cell.reset_value;
    if (!enabled)
        return in.state;
    if (reset && cell.family->reset == reset_kind::synchronous_when_enabled)
        return cell.reset_value;
    return in.D;
}

// A name made from a register's: `count[2]` gives `count$state[2]`, so that the bits of one
// bus stay one bus.
std::string derived(const std::string& name, const std::string& suffix) {
    const std::size_t open = name.rfind('[');
    const bool indexed = open != std::string::npos && open > 0 && name.back() == ']' &&
                         open + 2 < name.size() &&
                         name.find_first_not_of("0123456789", open + 1) == name.size() - 1;
    return indexed ? name.substr(0, open) + suffix + name.substr(open) : name + suffix;
}

// `values` by pin name, "" standing for the register.
register_inputs inputs_of(const std::vector<std::string>& pins, const pin_values& values) {
    register_inputs in;
    static const std::map<std::string, bool register_inputs::*> fields = {
        {"D", &register_inputs::D},   {"E", &register_inputs::E}, {"R", &register_inputs::R},
        {"S", &register_inputs::S},   {"L", &register_inputs::L}, {"AD", &register_inputs::AD},
        {"", &register_inputs::state}};
    for (std::size_t i = 0; i < pins.size(); ++i)
        in.*fields.at(pins[i]) = values[i];
    return in;
}

// One row per assignment of the inputs where `meaning` is 1; a cell has at most 5 inputs here.
template <typename function> cover_rows on_set(std::size_t inputs, const function& meaning) {
    cover_rows rows;
    for (unsigned long m = 0; m < (1UL << inputs); ++m) {
        pin_values values(inputs);
        cover_row row;
        for (std::size_t i = 0; i < inputs; ++i) {
            values[i] = (m >> i) & 1;
            row.push_back(values[i]);
        }
        if (meaning(values)) {
            row.push_back(1);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

cover_rows wide_mux_rows(int select_bits) {
    const int data = 1 << select_bits;
    cover_rows rows;
    for (int chosen = 0; chosen < data; ++chosen) {
        cover_row row(static_cast<std::size_t>(data), 2);
        *std::next(row.begin(), chosen) = 1;
        for (int bit = 0; bit < select_bits; ++bit)
            row.push_back((chosen >> bit) & 1);
        row.push_back(1);
        rows.push_back(std::move(row));
    }
    return rows;
}

class cell_expander {
public:
    cell_expander(blif_model& model, const std::string& file) : model_(model), file_(file) {
        for (const std::vector<blif_word>* words : {&model.inputs, &model.outputs})
            for (const blif_word& word : *words)
                used_.insert(word.text);
        for (const blif_cover_block& cover : model.covers)
            used_.insert(cover.names.begin(), cover.names.end());
        for (const blif_latch_line& latch : model.latches)
            used_.insert({latch.input, latch.output, latch.control});
        for (const blif_instance& instance : model.instances)
            for (const auto& connection : instance.connections)
                used_.insert(connection.second);
    }

    // Whether `instance` is a library cell; if it is, its covers and latches are added.
    bool expand(const blif_instance& instance) {
        for (const auto& [prefix, what] : refused_cells) {
            if (instance.model.rfind(prefix, 0) == 0)
                refuse(file_, instance.line,
                       instance.directive + " " + instance.model + ": " + what +
                           ", only edge-triggered registers and logic are read");
        }
        const auto g = std::find_if(std::begin(gates), std::end(gates), [&](const gate& entry) {
            return instance.model == entry.name;
        });
        if (g != std::end(gates)) {
            expand_gate(instance, *g);
            return true;
        }
        const auto mux =
            std::find_if(std::begin(wide_muxes), std::end(wide_muxes),
                         [&](const wide_mux& entry) { return instance.model == entry.name; });
        if (mux != std::end(wide_muxes)) {
            expand_wide_mux(instance, *mux);
            return true;
        }
        if (const std::optional<register_cell> cell = register_cell_named(instance.model)) {
            expand_register(instance, *cell);
            return true;
        }
        return false;
    }

private:
    // The actual signal of each pin; every pin connected once, no other pin.
    std::map<std::string, std::string> pins_of(const blif_instance& instance,
                                               const std::vector<std::string>& pins) const {
        const std::string what = instance.directive + " " + instance.model + ": ";
        std::map<std::string, std::string> actual;
        for (const auto& [formal, signal] : instance.connections) {
            if (std::find(pins.begin(), pins.end(), formal.text) == pins.end())
                refuse(file_, formal.line,
                       what + "cell " + instance.model + " has no pin " + formal.text);
            if (!actual.emplace(formal.text, signal).second)
                refuse(file_, formal.line, what + "pin " + formal.text + " is connected twice");
        }
        for (const std::string& pin : pins) {
            if (!actual.count(pin))
                refuse(file_, instance.line, what + "pin " + pin + " is not connected");
        }
        return actual;
    }

    void add_cover(const std::vector<std::string>& inputs, const std::string& output,
                   cover_rows rows, int line) {
        blif_cover_block cover;
        cover.names = inputs;
        cover.names.push_back(output);
        cover.rows = std::move(rows);
        cover.line = line;
        model_.covers.push_back(std::move(cover));
    }

    void expand_gate(const blif_instance& instance, const gate& g) {
        std::vector<std::string> pins;
        for (const char* pin = g.inputs; *pin != '\0'; ++pin)
            pins.emplace_back(1, *pin);
        pins.emplace_back("Y");
        const std::map<std::string, std::string> actual = pins_of(instance, pins);
        std::vector<std::string> inputs;
        for (std::size_t i = 0; i + 1 < pins.size(); ++i)
            inputs.push_back(actual.at(pins[i]));
        add_cover(inputs, actual.at("Y"), on_set(inputs.size(), g.meaning), instance.line);
    }

    void expand_wide_mux(const blif_instance& instance, const wide_mux& mux) {
        std::vector<std::string> pins;
        for (int i = 0; i < 1 << mux.select_bits; ++i)
            pins.emplace_back(1, static_cast<char>('A' + i));
        for (int bit = 0; bit < mux.select_bits; ++bit)
            pins.emplace_back(1, "STUV"[bit]);
        pins.emplace_back("Y");
        const std::map<std::string, std::string> actual = pins_of(instance, pins);
        std::vector<std::string> inputs;
        for (std::size_t i = 0; i + 1 < pins.size(); ++i)
            inputs.push_back(actual.at(pins[i]));
        add_cover(inputs, actual.at("Y"), wide_mux_rows(mux.select_bits), instance.line);
    }

    // A register without asynchronous pin is the latch named Q, fed by its next value. With
    // one, the latch gets a name of its own and Q is the forced value or the latch.
    void expand_register(const blif_instance& instance, const register_cell& cell) {
        std::vector<std::string> logic_pins; // the pins of the next value, state last
        std::vector<std::string> forcing_pins;
        for (const char* letter = cell.family->letters; *letter != '\0'; ++letter) {
            if (*letter == 'C' || *letter == 'v')
                continue;
            logic_pins.emplace_back(1, *letter);
            if (*letter != 'E' && cell.family->reset == reset_kind::asynchronous)
                forcing_pins.emplace_back(1, *letter);
        }
        if (cell.has('L')) {
            logic_pins.emplace_back("AD");
            forcing_pins.emplace_back("AD");
        }
        logic_pins.emplace_back("D");
        std::vector<std::string> pins = logic_pins;
        pins.emplace_back("Q");
        if (cell.has('C'))
            pins.emplace_back("C");
        const std::map<std::string, std::string> actual = pins_of(instance, pins);
        logic_pins.emplace_back(""); // the register
        forcing_pins.emplace_back("");

        const std::string& q = actual.at("Q");
        const std::string state = forcing_pins.size() > 1 ? fresh(derived(q, "$state")) : q;
        const auto signals = [&](const std::vector<std::string>& names) {
            std::vector<std::string> result(names.size());
            std::transform(names.begin(), names.end(), result.begin(), [&](const std::string& pin) {
                return pin.empty() ? state : actual.at(pin);
            });
            return result;
        };
        std::string next = actual.at("D");
        if (logic_pins.size() > 2) {
            next = fresh(derived(q, "$next"));
            add_cover(signals(logic_pins), next,
                      on_set(logic_pins.size(),
                             [&](const pin_values& values) {
                                 const register_inputs in = inputs_of(logic_pins, values);
                                 return forced(cell, in).value_or(synchronous_next(cell, in));
                             }),
                      instance.line);
        }
        if (state != q) {
            add_cover(signals(forcing_pins), q,
                      on_set(forcing_pins.size(),
                             [&](const pin_values& values) {
                                 const register_inputs in = inputs_of(forcing_pins, values);
                                 return forced(cell, in).value_or(in.state);
                             }),
                      instance.line);
        }
        blif_latch_line latch;
        latch.input = next;
        latch.output = state;
        if (cell.has('C')) {
            latch.type = cell.active.at('C') ? "re" : "fe";
            latch.control = actual.at("C");
        }
        latch.initial = initial_value::free;
        latch.line = instance.line;
        latch.cell = instance.model;
        model_.latches.push_back(std::move(latch));
    }

    // `base`, or `base#2`, `base#3`, ... when the model already has that name.
    std::string fresh(const std::string& base) {
        std::string name = base;
        for (int n = 2; used_.count(name); ++n)
            name = base + "#" + std::to_string(n);
        used_.insert(name);
        return name;
    }

    blif_model& model_;
    const std::string& file_;
    std::set<std::string> used_;
};

} // namespace

void expand_library_cells(std::vector<blif_model>& models, const std::string& file) {
    std::set<std::string> defined;
    for (const blif_model& model : models)
        defined.insert(model.name);
    for (blif_model& model : models) {
        cell_expander expander(model, file);
        std::vector<blif_instance> kept;
        for (const blif_instance& instance : model.instances) {
            if (defined.count(instance.model) || !expander.expand(instance))
                kept.push_back(instance);
        }
        model.instances = std::move(kept);
    }
}
