// Simulation of an AIGER file one step at a time, by the value of every variable.
#include "aig_simulator.h"

#include <set>
#include <sstream>

namespace {

// Settles one step of a circuit from its latch and input bits, and builds a reachability search
// and a witness replay on that. constraints_hold and next_latches read a settled step literal by
// literal. literal_reachable walks the states packed into numbers, which bits and number_of
// convert, while replay_witness follows the one run its text gives. Both start from states that
// is_initial accepts and test the constraints before the property.
class step_values {
public:
    step_values(const aiger_file& file, const std::vector<bool>& latches,
                const std::vector<bool>& inputs)
        : values_(std::size_t{file.max_variable} + 1, false) {
        for (std::size_t k = 0; k < inputs.size(); ++k)
            values_[file.inputs[k] / 2] = inputs[k];
        for (std::size_t k = 0; k < latches.size(); ++k)
            values_[file.latches[k].literal / 2] = latches[k];
        // Gates may come in any order in ASCII files: settle them by repeated passes.
        for (std::size_t pass = 0; pass < file.ands.size(); ++pass) {
            // Without cycles each pass settles at least one more level of gates, so as many passes
            // as gates suffice: 14 = 12 & 4 listed before 12 = 2 & 5 may need a second one.
            bool changed = false;
            for (const aiger_and& gate : file.ands) {
                const bool value = of(gate.left) && of(gate.right);
                changed = changed || values_[gate.output / 2] != value;
                values_[gate.output / 2] = value;
            }
            if (!changed)
                break;
        }
    }
    bool of(aiger_literal literal) const {
        // The low bit negates, with != as exclusive or: when variable 2 is true, literal 4 gives
        // true and 5 false. Variable 0 is the constant, so literal 1 is true.
        return (literal / 2 == 0 ? false : values_[literal / 2]) != (literal % 2 == 1);
    }

private:
    std::vector<bool> values_;
};

// Element k is bit k, so bits(6, 3) is {false, true, true}, which number_of turns back into 6.
// count must stay within the width of unsigned.
std::vector<bool> bits(unsigned value, std::size_t count) {
    std::vector<bool> result(count);
    for (std::size_t k = 0; k < count; ++k)
        result[k] = ((value >> k) & 1U) != 0;
    return result;
}

unsigned number_of(const std::vector<bool>& values) {
    unsigned value = 0;
    for (std::size_t k = 0; k < values.size(); ++k)
        value |= static_cast<unsigned>(values[k]) << k;
    return value;
}

bool constraints_hold(const aiger_file& file, const step_values& step) {
    for (aiger_literal c : file.constraints) {
        if (!step.of(c))
            return false;
    }
    return true;
}

// Every next literal is read from the same settled step, so the latches change together: two that
// feed each other swap.
std::vector<bool> next_latches(const aiger_file& file, const step_values& step) {
    std::vector<bool> next;
    for (const aiger_latch& latch : file.latches)
        next.push_back(step.of(latch.next));
    return next;
}

bool is_initial(const aiger_file& file, const std::vector<bool>& latches) {
    for (std::size_t k = 0; k < latches.size(); ++k) {
        const aiger_latch& latch = file.latches[k];
        // A reset above 1, the latch's own literal, lets both values pass.
        if (latch.reset <= 1 && latches[k] != (latch.reset == 1))
            return false;
    }
    return true;
}

} // namespace

const std::vector<aiger_literal>& properties_of(const aiger_file& file) {
    return file.bad.empty() ? file.outputs : file.bad;
}

bool property_reachable(const aiger_file& file, std::size_t property) {
    return literal_reachable(file, properties_of(file)[property]);
}

bool literal_reachable(const aiger_file& file, aiger_literal bad) {
    const std::size_t latches = file.latches.size();
    // No inputs still gives 1, the empty combination, so such a circuit takes its steps too.
    const unsigned inputs = 1U << file.inputs.size();
    std::set<unsigned> seen;
    std::vector<unsigned> pending;
    for (unsigned state = 0; state < (1U << latches); ++state) {
        // States are marked when queued, so none is queued twice and the search ends.
        if (is_initial(file, bits(state, latches)) && seen.insert(state).second)
            pending.push_back(state);
    }
    while (!pending.empty()) {
        const std::vector<bool> state = bits(pending.back(), latches);
        pending.pop_back();
        for (unsigned input = 0; input < inputs; ++input) {
            const step_values step(file, state, bits(input, file.inputs.size()));
            // A step that breaks a constraint neither counts as a hit nor leads to a next state.
            if (!constraints_hold(file, step))
                continue;
            if (step.of(bad))
                return true;
            const unsigned next = number_of(next_latches(file, step));
            if (seen.insert(next).second)
                pending.push_back(next);
        }
    }
    return false;
}

std::string replay_witness(const aiger_file& file, std::size_t property, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "1")
        return "the first line is not 1";
    if (!std::getline(in, line) || line != "b" + std::to_string(property))
        return "the second line does not name b" + std::to_string(property);
    const auto values_of = [](const std::string& row, std::size_t count, std::vector<bool>& out) {
        if (row.size() != count || row.find_first_not_of("01") != std::string::npos)
            return false;
        out.clear();
        for (char c : row)
            out.push_back(c == '1');
        return true;
    };
    std::vector<bool> state;
    if (!std::getline(in, line) || !values_of(line, file.latches.size(), state))
        return "the latch line is not one 0 or 1 per latch";
    if (!is_initial(file, state))
        return "the latch line is no initial state";
    // Overwritten at each step, so only the last one counts; a witness without input lines leaves
    // it false.
    bool reached = false;
    int steps = 0;
    while (std::getline(in, line) && line != ".") {
        std::vector<bool> inputs;
        if (!values_of(line, file.inputs.size(), inputs))
            return "input line " + std::to_string(steps) + " is not one 0 or 1 per input";
        const step_values step(file, state, inputs);
        if (!constraints_hold(file, step))
            return "step " + std::to_string(steps) + " breaks a constraint";
        reached = step.of(properties_of(file)[property]);
        state = next_latches(file, step);
        ++steps;
    }
    // Running out of lines ends the loop as well, and is told apart here.
    if (line != ".")
        return "the witness does not end with .";
    return reached ? "" : "the last step does not reach the bad state";
}
