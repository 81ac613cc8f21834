// Random netlists started from reset: exploration, IC3 and bounded model checking give the
// verdicts of a brute force that runs the reset steps on the netlist as it was read, with
// plain booleans, and then every reachable transition.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "blif/load.h"
#include "check/checks.h"
#include "load/start_from_reset.h"
#include "proof/session.h"

namespace {

// Signals: registers 0..R-1, inputs R..R+I-1 (input 0 is the reset), then one local per gate,
// each a gate over two earlier signals. Register k takes signal next[k]; output j shows
// signal shown[j].
struct random_design {
    int registers = 0;
    int inputs = 0;
    std::vector<initial_value> initial;
    std::vector<std::array<int, 3>> gates; // left, right, kind (0 and, 1 or, 2 xor, 3 and-not)
    std::vector<int> next;
    std::vector<int> shown;

    // Turns a signal number into its name by range. With 3 registers and 2 inputs, 2 is "q2", 3 is
    // "rst", 4 is "i1" and 5 is "g0".
    std::string name(int signal) const {
        if (signal < registers)
            return "q" + std::to_string(signal);
        if (signal < registers + inputs)
            return signal == registers ? "rst" : "i" + std::to_string(signal - registers);
        return "g" + std::to_string(signal - registers - inputs);
    }

    // Writes the design as a netlist, the form that the methods under test read, while values()
    // evaluates the same gates directly for the brute force.
    netlist model() const {
        netlist m;
        for (int i = 0; i < inputs; ++i)
            m.inputs.push_back(name(registers + i));
        for (int k = 0; k < registers; ++k)
            m.registers.push_back({name(next[static_cast<std::size_t>(k)]), name(k),
                                   initial[static_cast<std::size_t>(k)]});
        for (std::size_t g = 0; g < gates.size(); ++g) {
            const auto [left, right, kind] = gates[g];
            netlist_cover cover{{name(left), name(right), name(registers + inputs + int(g))}, {}};
            // Only the input pairs that give 1 get a row, and the rest are 0 by default. Exclusive
            // or yields {0, 1, 1} and {1, 0, 1}. If both operands are the same signal, those rows
            // ask it to be 0 and 1 at once and never match, which is right for x xor x.
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b)
                    if (gate_value(kind, a, b))
                        cover.rows.push_back({a, b, 1});
            m.covers.push_back(cover);
        }
        // Each output gets a name and a cover of its own that copies the shown signal. Naming the
        // signal itself would make an input an output as well, which the build refuses.
        for (std::size_t j = 0; j < shown.size(); ++j) {
            m.outputs.push_back("o" + std::to_string(j));
            m.covers.push_back({{name(shown[j]), "o" + std::to_string(j)}, {{1, 1}}});
        }
        return m;
    }

    static bool gate_value(int kind, int a, int b) {
        switch (kind) {
        case 0:
            return a && b;
        case 1:
            return a || b;
        case 2:
            return a != b;
        }
        // The remaining kind, 3, is left and not right.
        return a && !b;
    }

    // Every signal's value in the state with the inputs.
    std::vector<int> values(unsigned state, unsigned in) const {
        std::vector<int> v;
        for (int k = 0; k < registers; ++k)
            v.push_back((state >> k) & 1);
        for (int i = 0; i < inputs; ++i)
            v.push_back((in >> i) & 1);
        for (const auto& [left, right, kind] : gates)
            v.push_back(gate_value(kind, v[std::size_t(left)], v[std::size_t(right)]));
        return v;
    }
};

// Draws a design from the seed alone, so a failing seed named in the trace can be run again by
// itself.
random_design draw(std::uint32_t seed) {
    std::mt19937 random(seed);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    random_design d;
    d.registers = pick(2, 4);
    d.inputs = pick(1, 3);
    // Picks among the values 0, 1 and 2 of initial_value. The brute force compares the first two
    // with a register's bit as numbers.
    for (int k = 0; k < d.registers; ++k)
        d.initial.push_back(static_cast<initial_value>(pick(0, 2)));
    const int gates = pick(4, 10);
    for (int g = 0; g < gates; ++g) {
        // The number of signals that exist before this gate. Drawing both operands below it keeps
        // the gates free of loops.
        const int before = d.registers + d.inputs + g;
        d.gates.push_back({pick(0, before - 1), pick(0, before - 1), pick(0, 3)});
    }
    const int signals = d.registers + d.inputs + gates;
    // A register takes a gate and never an input or a register directly, so its next value always
    // passes through logic.
    for (int k = 0; k < d.registers; ++k)
        d.next.push_back(pick(d.registers + d.inputs, signals - 1));
    // The two outputs may show any signal, an input or a register included, and may both show the
    // same one.
    for (int j = 0; j < 2; ++j)
        d.shown.push_back(pick(0, signals - 1));
    return d;
}

// (output, value) pairs that some transition after reset gives.
std::set<std::pair<int, int>> values_after_reset(const random_design& d,
                                                 const reset_request& reset) {
    std::set<unsigned> states;
    // Tries every state, at most 16 with 4 registers, and keeps those that agree with the initial
    // values. With q0 zero and q1 free, states 0 and 2 remain.
    for (unsigned s = 0; s < (1u << d.registers); ++s) {
        bool initial = true;
        for (int k = 0; k < d.registers; ++k) {
            const initial_value v = d.initial[std::size_t(k)];
            initial = initial && (v == initial_value::free || int(v) == int((s >> k) & 1));
        }
        if (initial)
            states.insert(s);
    }
    const unsigned all_inputs = 1u << d.inputs;
    // The next state, built bit by bit: register k takes the value of signal next[k].
    const auto step = [&d](unsigned s, unsigned in) {
        const std::vector<int> v = d.values(s, in);
        unsigned next = 0;
        for (int k = 0; k < d.registers; ++k)
            next |= unsigned(v[std::size_t(d.next[std::size_t(k)])]) << k;
        return next;
    };
    const unsigned active = reset.active_high ? 1 : 0;
    // Each step replaces the set instead of adding to it, so a state passed during reset counts
    // later only if it is reached again. The reset input is held active while the other inputs
    // take every value.
    for (int t = 0; t < reset.steps; ++t) {
        std::set<unsigned> after;
        for (unsigned s : states)
            for (unsigned in = 0; in < all_inputs; ++in)
                if ((in & 1) == active)
                    after.insert(step(s, in));
        states = after;
    }
    // From here on transitions are recorded. What the outputs showed during the reset steps is
    // deliberately not among the pairs.
    std::set<std::pair<int, int>> seen;
    // The states still to be expanded. The set of states doubles as the list of those already met,
    // which makes the search end.
    std::vector<unsigned> pending(states.begin(), states.end());
    while (!pending.empty()) {
        const unsigned s = pending.back();
        pending.pop_back();
        for (unsigned in = 0; in < all_inputs; ++in) {
            // With the reset held inactive, transitions that activate it do not exist; otherwise
            // the design may be reset again at any time.
            if (reset.hold_inactive && (in & 1) == active)
                continue;
            const std::vector<int> v = d.values(s, in);
            // Outputs can depend on the inputs as well as on the state, so they are recorded for
            // each transition and not once per state.
            for (std::size_t j = 0; j < d.shown.size(); ++j)
                seen.insert({int(j), v[std::size_t(d.shown[j])]});
            // The insertion reports whether the state is new, so each state is queued once at
            // most.
            if (states.insert(step(s, in)).second)
                pending.push_back(step(s, in));
        }
    }
    return seen;
}

TEST(ResetMeaning, EveryMethodGivesTheBruteForceVerdictsFromReset) {
    // Counts the values that are never reached, so the test can tell whether the proofs had
    // anything to prove.
    int proofs = 0;
    for (std::uint32_t seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const random_design design = draw(seed);
        reset_request reset;
        reset.input = "rst";
        // The three settings follow the seed so that all 12 combinations occur: seed 5 gives an
        // active-low reset, 3 steps and a reset held inactive, while seed 6 gives active-high, 1
        // step and a reset left free.
        reset.active_high = seed % 2 == 0;
        reset.steps = 1 + static_cast<int>(seed % 3);
        reset.hold_inactive = seed % 4 < 2;
        const std::set<std::pair<int, int>> seen = values_after_reset(design, reset);

        blif_load_result model;
        // Only the netlist is filled in, because start_from_reset makes the automaton from it.
        model.model = std::make_shared<const netlist>(design.model());
        ASSERT_EQ(start_from_reset(model, reset), "");
        b_automaton& automaton = *model.automaton;
        proof_session session(automaton, 20);
        for (int j = 0; j < automaton.nb_outputs(); ++j) {
            // The automaton may order its outputs differently from the design, so the design's
            // index is read from the name: "o1" gives 1.
            const int shown = std::stoi(automaton.nom_output(j).substr(1));
            const bool gives_one = seen.count({shown, 1}) > 0;
            const bool gives_zero = seen.count({shown, 0}) > 0;
            const std::list<std::string> names(model.output_names.begin(),
                                               model.output_names.end());
            // The five checks are two questions asked in different ways: always false holds when 1
            // is never seen, exists true when it is, and likewise for 0. The backward check must
            // agree with the forward one.
            EXPECT_EQ(check_always_false_property("meaning.rst", &automaton, names, j),
                      gives_one ? 0 : 1);
            EXPECT_EQ(check_always_true_property("meaning.rst", &automaton, names, j),
                      gives_zero ? 0 : 1);
            EXPECT_EQ(check_exists_true_property("meaning.rst", &automaton, names, j),
                      gives_one ? 1 : 0);
            EXPECT_EQ(check_exists_false_property("meaning.rst", &automaton, names, j),
                      gives_zero ? 1 : 0);
            EXPECT_EQ(check_backward_always_false_property("meaning.rst", &automaton, names, j),
                      gives_one ? 0 : 1);
            for (const bool value : {false, true}) {
                const bool reachable = value ? gives_one : gives_zero;
                // This answer is read again after the bmc and kind calls below, so the session has
                // to keep earlier answers in place.
                const proof_answer& ic3 = session.answer(j, value, proof_method::ic3);
                EXPECT_EQ(ic3.verdict,
                          reachable ? reach_verdict::reachable : reach_verdict::unreachable);
                // Bounded model checking finds witnesses but proves nothing beyond its bound, so
                // for a value never reached the right verdict is bounded and not unreachable.
                const proof_answer& bmc = session.answer(j, value, proof_method::bmc);
                EXPECT_EQ(bmc.verdict,
                          reachable ? reach_verdict::reachable : reach_verdict::bounded);
                const proof_answer& kind = session.answer(j, value, proof_method::kind);
                EXPECT_EQ(kind.verdict,
                          reachable ? reach_verdict::reachable : reach_verdict::unreachable);
                if (reachable) {
                    // The witness includes the reset steps and at least one step after them, since
                    // values shown during reset do not count.
                    EXPECT_EQ(ic3.witness.reset_steps, reset.steps);
                    EXPECT_GT(ic3.witness.steps.size(), std::size_t(reset.steps));
                } else {
                    ++proofs;
                }
            }
        }
    }
    // Guards against a draw where nearly every value is reachable, which would let the unreachable
    // verdicts pass almost untested.
    EXPECT_GT(proofs, 20) << "the random designs should hold some values from reset";
}

} // namespace
