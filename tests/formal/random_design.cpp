// The generator keeps every expression at one width that it states, so that Verilog's
// widening rules never decide a value: a one-bit signal is widened by {1'b0, x} and a
// two-bit one narrowed by selecting a bit, both evaluated here just as written.
#include "random_design.h"

#include <memory>
#include <random>
#include <set>
#include <tuple>

namespace {

// The inputs besides the clock, by number: rst, in0 (two bits), in1.
const char* const input_names[] = {"rst", "in0", "in1"};
const int input_widths[] = {1, 2, 1};

// `fixed` is k0, any constant chosen for the whole run.
enum class expression_kind {
    constant,
    reg,
    input,
    fixed,
    past,
    not_,
    and_,
    or_,
    xor_,
    add,
    mux,
    eq,
    lt
};

struct expression {
    expression_kind kind = expression_kind::constant;
    int width = 1;
    int value = 0;        // constant: its value; reg, input, past: the signal's number
    int bit = -1;         // a narrowed two-bit signal: the bit selected
    bool widened = false; // a one-bit signal written {1'b0, x}
    std::vector<std::shared_ptr<const expression>> args;
};
using expression_ptr = std::shared_ptr<const expression>;

struct design_state {
    std::vector<int> regs;
    std::vector<int> past; // the registers' values one step before
    // By statement, for the clocked ones: the enable and the checked value of the step
    // before, which a clocked statement decides on (0 and 0 at the first step).
    std::vector<std::pair<int, int>> sampled;
    std::vector<int> inputs;
    int fixed = 0; // the value of k0
    bool operator<(const design_state& other) const {
        return std::tie(regs, past, sampled, fixed) <
               std::tie(other.regs, other.past, other.sampled, other.fixed);
    }
};

int mask(int width) {
    return (1 << width) - 1;
}

class generator {
public:
    explicit generator(std::uint32_t seed) : random_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int percent) { return below(100) < percent; }

    // Register widths are chosen before any expression reads them.
    std::vector<int> reg_widths;
    bool past_allowed = false;
    bool past_used = false; // by the expressions made since it was cleared
    std::set<int> past_read;

    expression_ptr signal(expression_kind kind, int number, int signal_width, int width) {
        auto e = std::make_shared<expression>();
        e->kind = kind;
        e->value = number;
        e->width = width;
        if (signal_width > width)
            e->bit = below(signal_width);
        e->widened = signal_width < width;
        if (kind == expression_kind::past) {
            past_read.insert(number);
            past_used = true;
        }
        return e;
    }

    expression_ptr leaf(int width) {
        const int pick = below(past_allowed ? 10 : 8);
        if (pick == 0) {
            auto e = std::make_shared<expression>();
            e->width = width;
            e->value = below(1 << width);
            return e;
        }
        if (pick == 1)
            return signal(expression_kind::fixed, 0, 2, width);
        if (pick <= 3) {
            const int input = below(3);
            return signal(expression_kind::input, input, input_widths[input], width);
        }
        const int reg = below(static_cast<int>(reg_widths.size()));
        return signal(pick <= 7 ? expression_kind::reg : expression_kind::past, reg,
                      reg_widths[static_cast<std::size_t>(reg)], width);
    }

    expression_ptr make(int width, int depth) {
        if (depth == 0 || chance(25))
            return leaf(width);
        auto e = std::make_shared<expression>();
        e->width = width;
        const int pick = below(width == 1 ? 8 : 6);
        static const expression_kind kinds[] = {expression_kind::not_, expression_kind::and_,
                                                expression_kind::or_,  expression_kind::xor_,
                                                expression_kind::add,  expression_kind::mux,
                                                expression_kind::eq,   expression_kind::lt};
        e->kind = kinds[pick];
        if (e->kind == expression_kind::not_) {
            e->args = {make(width, depth - 1)};
        } else if (e->kind == expression_kind::mux) {
            e->args = {make(1, depth - 1), make(width, depth - 1), make(width, depth - 1)};
        } else if (e->kind == expression_kind::eq || e->kind == expression_kind::lt) {
            e->args = {make(2, depth - 1), make(2, depth - 1)};
        } else {
            e->args = {make(width, depth - 1), make(width, depth - 1)};
        }
        return e;
    }

private:
    std::mt19937 random_;
};

std::string constant_text(int width, int value) {
    return std::to_string(width) + "'d" + std::to_string(value);
}

std::string text_of(const expression& e) {
    const auto arg = [&](std::size_t k) { return text_of(*e.args[k]); };
    switch (e.kind) {
    case expression_kind::constant:
        return constant_text(e.width, e.value);
    case expression_kind::reg:
    case expression_kind::input:
    case expression_kind::fixed:
    case expression_kind::past: {
        std::string name = e.kind == expression_kind::input   ? input_names[e.value]
                           : e.kind == expression_kind::fixed ? "k0"
                                                              : "r" + std::to_string(e.value);
        if (e.bit >= 0)
            name += "[" + std::to_string(e.bit) + "]";
        if (e.kind == expression_kind::past)
            name = "$past(" + name + ")";
        return e.widened ? "{1'b0, " + name + "}" : name;
    }
    case expression_kind::not_:
        return "(~" + arg(0) + ")";
    case expression_kind::and_:
        return "(" + arg(0) + " & " + arg(1) + ")";
    case expression_kind::or_:
        return "(" + arg(0) + " | " + arg(1) + ")";
    case expression_kind::xor_:
        return "(" + arg(0) + " ^ " + arg(1) + ")";
    case expression_kind::add:
        return "(" + arg(0) + " + " + arg(1) + ")";
    case expression_kind::mux:
        return "(" + arg(0) + " ? " + arg(1) + " : " + arg(2) + ")";
    case expression_kind::eq:
        return "(" + arg(0) + " == " + arg(1) + ")";
    case expression_kind::lt:
        return "(" + arg(0) + " < " + arg(1) + ")";
    }
    return "";
}

int value_of(const expression& e, const design_state& s) {
    const auto arg = [&](std::size_t k) { return value_of(*e.args[k], s); };
    switch (e.kind) {
    case expression_kind::constant:
        return e.value;
    case expression_kind::reg:
    case expression_kind::input:
    case expression_kind::fixed:
    case expression_kind::past: {
        if (e.kind == expression_kind::fixed)
            return e.bit >= 0 ? (s.fixed >> e.bit) & 1 : s.fixed;
        const std::vector<int>& values = e.kind == expression_kind::input ? s.inputs
                                         : e.kind == expression_kind::reg ? s.regs
                                                                          : s.past;
        const int whole = values[static_cast<std::size_t>(e.value)];
        return e.bit >= 0 ? (whole >> e.bit) & 1 : whole;
    }
    case expression_kind::not_:
        return ~arg(0) & mask(e.width);
    case expression_kind::and_:
        return arg(0) & arg(1);
    case expression_kind::or_:
        return arg(0) | arg(1);
    case expression_kind::xor_:
        return arg(0) ^ arg(1);
    case expression_kind::add:
        return (arg(0) + arg(1)) & mask(e.width);
    case expression_kind::mux:
        return arg(0) != 0 ? arg(1) : arg(2);
    case expression_kind::eq:
        return arg(0) == arg(1) ? 1 : 0;
    case expression_kind::lt:
        return arg(0) < arg(1) ? 1 : 0;
    }
    return 0;
}

struct random_register {
    int width = 1;
    int initial = 0;
    int reset = -1; // the value it takes while rst is 1; -1: rst does not reset it
    expression_ptr next;
};

// A formal statement: `if (guard) label: kind (checked);`, clocked or not. An assumption
// has no label; the initial one holds at the first step only.
struct statement {
    enum { assertion, cover, assumption, initial_assumption } kind = assertion;
    bool clocked = false;
    bool guarded_by_past_valid = false;
    expression_ptr guard; // null: none
    expression_ptr checked;
};

// Every run, breadth first: the state is the registers, their values one step before, what
// the clocked statements sampled, and whether a step was taken (the first step is the only
// one with pv at 0).
class enumeration {
public:
    enumeration(const std::vector<random_register>& regs, const std::vector<statement>& statements,
                const std::set<int>& past_read)
        : regs_(regs), statements_(statements), past_read_(past_read) {}

    void run(random_design& design) {
        std::vector<std::pair<design_state, bool>> layer = initial_states();
        std::set<design_state> seen;
        for (int step = 0; !layer.empty(); ++step) {
            design.deepest_step = step;
            std::vector<std::pair<design_state, bool>> next_layer;
            for (auto& [state, first] : layer) {
                for (int inputs = 0; inputs < 16; ++inputs) {
                    state.inputs = {inputs & 1, (inputs >> 1) & 3, inputs >> 3};
                    if (!assumptions_hold(state, first))
                        continue;
                    decide(state, first, step, design);
                    design_state after = successor(state, first);
                    if (seen.insert(after).second)
                        next_layer.emplace_back(std::move(after), false);
                }
            }
            layer = std::move(next_layer);
        }
    }

private:
    // Every initial state: the registers start from their initial values, k0 and each
    // value read through $past take every value.
    std::vector<std::pair<design_state, bool>> initial_states() const {
        design_state state;
        for (const random_register& r : regs_)
            state.regs.push_back(r.initial);
        state.past.assign(regs_.size(), 0);
        state.sampled.assign(statements_.size(), {0, 0});
        std::vector<std::pair<design_state, bool>> states = {{state, true}};
        for (std::size_t reg = 0; reg < regs_.size(); ++reg) {
            if (!past_read_.count(static_cast<int>(reg)))
                continue;
            for (std::size_t k = states.size(); k-- > 0;) {
                for (int v = 1; v <= mask(regs_[reg].width); ++v) {
                    states.push_back(states[k]);
                    states.back().first.past[reg] = v;
                }
            }
        }
        for (std::size_t k = states.size(); k-- > 0;) {
            for (int v = 1; v < 4; ++v) {
                states.push_back(states[k]);
                states.back().first.fixed = v;
            }
        }
        return states;
    }

    // The enable and the checked value of a statement evaluated at this step.
    static std::pair<int, int> evaluated(const statement& s, const design_state& state,
                                         bool first) {
        const bool enabled =
            !(s.guarded_by_past_valid && first) && (!s.guard || value_of(*s.guard, state) != 0);
        return {enabled ? 1 : 0, value_of(*s.checked, state)};
    }

    // What statement k decides on at this step: its value now, or the one it sampled at the
    // step before when it is clocked.
    std::pair<int, int> decided_on(std::size_t k, const design_state& state, bool first) const {
        const statement& s = statements_[k];
        return s.clocked ? state.sampled[k] : evaluated(s, state, first);
    }

    bool assumptions_hold(const design_state& state, bool first) const {
        for (std::size_t k = 0; k < statements_.size(); ++k) {
            const statement& s = statements_[k];
            if (s.kind == statement::initial_assumption && first &&
                value_of(*s.checked, state) == 0)
                return false;
            const auto [enabled, holds] = decided_on(k, state, first);
            if (s.kind == statement::assumption && enabled != 0 && holds == 0)
                return false;
        }
        return true;
    }

    void decide(const design_state& state, bool first, int step, random_design& design) const {
        std::size_t property = 0;
        for (std::size_t k = 0; k < statements_.size(); ++k) {
            const statement& s = statements_[k];
            if (s.kind != statement::assertion && s.kind != statement::cover)
                continue;
            random_property& p = design.properties[property++];
            const auto [enabled, holds] = decided_on(k, state, first);
            const bool decided = enabled != 0 && (p.cover ? holds != 0 : holds == 0);
            if (decided && p.first_step < 0)
                p.first_step = step;
        }
    }

    design_state successor(const design_state& state, bool first) const {
        design_state after;
        after.fixed = state.fixed;
        for (const statement& s : statements_)
            after.sampled.push_back(s.clocked ? evaluated(s, state, first) : std::make_pair(0, 0));
        for (const random_register& r : regs_) {
            const bool reset = r.reset >= 0 && state.inputs[0] == 1;
            after.regs.push_back(reset ? r.reset : value_of(*r.next, state));
        }
        for (std::size_t k = 0; k < regs_.size(); ++k)
            after.past.push_back(past_read_.count(static_cast<int>(k)) ? state.regs[k] : 0);
        return after;
    }

    const std::vector<random_register>& regs_;
    const std::vector<statement>& statements_;
    const std::set<int>& past_read_;
};

std::string declaration(const std::string& name, int width, int initial) {
    const std::string range = width > 1 ? "[" + std::to_string(width - 1) + ":0] " : "";
    return "    reg " + range + name + " = " + constant_text(width, initial) + ";\n";
}

std::string statement_text(const statement& s, const std::string& label) {
    if (s.kind == statement::initial_assumption)
        return "    initial assume (" + text_of(*s.checked) + ");\n";
    std::string text = s.clocked ? "    always @(posedge clk)" : "    always @(*)";
    std::string guard;
    if (s.guarded_by_past_valid)
        guard = "pv";
    if (s.guard)
        guard += (guard.empty() ? "" : " && ") + text_of(*s.guard);
    if (!guard.empty())
        text += " if (" + guard + ")";
    const char* kind = s.kind == statement::assertion ? "assert"
                       : s.kind == statement::cover   ? "cover"
                                                      : "assume";
    text += label.empty() ? " " : " " + label + ": ";
    return text + kind + " (" + text_of(*s.checked) + ");\n";
}

} // namespace

random_design make_random_design(std::uint32_t seed) {
    generator g(seed);
    std::vector<random_register> regs(static_cast<std::size_t>(2 + g.below(2)));
    for (random_register& r : regs) {
        r.width = 1 + g.below(2);
        g.reg_widths.push_back(r.width);
        // Every register has its initial value: yosys takes an unknown one for any value it
        // likes, which makes a bit whose next value is constant that constant. k0 is the
        // design's free value.
        r.initial = g.below(1 << r.width);
        // A register that starts free and whose next value came out constant would be that
        // constant for yosys, which takes an unknown start for any value it likes: the reset
        // keeps its next value an input's.
        r.reset = g.chance(70) ? g.below(1 << r.width) : -1;
    }
    for (random_register& r : regs)
        r.next = g.make(r.width, 3);

    std::vector<statement> statements;
    if (g.chance(75)) {
        statement s;
        s.kind = statement::initial_assumption;
        auto rst = std::make_shared<expression>();
        rst->kind = expression_kind::input;
        s.checked = rst;
        statements.push_back(s);
    }
    const int count = 2 + g.below(3);
    for (int k = 0; k < count; ++k) {
        statement s;
        s.kind = g.chance(65) ? statement::assertion : statement::cover;
        s.clocked = g.chance(60);
        g.past_allowed = s.clocked;
        g.past_used = false;
        s.checked = g.make(1, 3);
        if (g.chance(50))
            s.guard = g.make(1, 1);
        // $past of the first step is no value of the design's: read it only after a step.
        s.guarded_by_past_valid = g.past_used || (s.clocked && g.chance(20));
        statements.push_back(s);
    }
    if (g.chance(35)) {
        statement s;
        s.kind = statement::assumption;
        s.clocked = g.chance(50);
        g.past_allowed = false;
        s.checked = g.make(1, 2);
        statements.push_back(s);
    }

    random_design design;
    std::string& v = design.verilog;
    v = "module top(input clk, input rst, input [1:0] in0, input in1);\n";
    for (std::size_t k = 0; k < regs.size(); ++k)
        v += declaration("r" + std::to_string(k), regs[k].width, regs[k].initial);
    v += declaration("pv", 1, 0);
    v += "    wire [1:0] k0 = $anyconst;\n";
    v += "    always @(posedge clk) pv <= 1'd1;\n";
    for (std::size_t k = 0; k < regs.size(); ++k) {
        const random_register& r = regs[k];
        const std::string next = text_of(*r.next);
        v += "    always @(posedge clk) r" + std::to_string(k) + " <= " +
             (r.reset >= 0 ? "rst ? " + constant_text(r.width, r.reset) + " : " + next : next) +
             ";\n";
    }
    int label = 0;
    for (const statement& s : statements) {
        std::string name;
        if (s.kind == statement::assertion || s.kind == statement::cover) {
            name = (s.kind == statement::cover ? "c" : "a") + std::to_string(label++);
            design.properties.push_back({name, s.kind == statement::cover, -1});
        }
        v += statement_text(s, name);
    }
    v += "endmodule\n";
    enumeration(regs, statements, g.past_read).run(design);
    return design;
}
