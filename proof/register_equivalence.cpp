// Latch correspondence. Every candidate register has a phase, its initial value: within a
// class the registers' values exclusive-or their phases agree, and in the constant class
// they are all 0. The induction step assumes every class on the current state (guarded by
// one activation literal per round) and asks whether any register's next value can break
// its class; a counterexample splits every class by the next state it shows. Between
// calls, one step from random states that satisfy the classes splits them too, 64 states at
// a time: most splits come that way, and each call to the solver then ends a round that
// splits the classes the random states missed. No split breaks an equivalence of an
// inductive set within the classes, since such a set holds after any state that satisfies
// them: the classes end at the largest such set.
// Its effort is counted, not timed, so that the reduced circuit is the same on any machine:
// each solver call costs the size of the step's logic, each random step the size of the
// graph, and a call gives up after a number of conflicts.
#include "proof/register_equivalence.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "base/stop_request.h"
#include "proof/circuit.h"
#include "proof/cnf.h"
#include "proof/sat_solver.h"
#include "proof/simulation.h"

namespace {

constexpr std::uint64_t evaluation_budget = 2000000;
constexpr std::size_t least_steps = 8;
constexpr std::size_t most_steps = 256;
// A call that needs more conflicts than this ends the search: the classes left are hard to
// prove, and time is better spent by the engines.
constexpr int conflicts_per_call = 20000;

// xorshift64*: random free values for the runs that propose candidates.
class random_source {
public:
    explicit random_source(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }

private:
    std::uint64_t state_;
};

// The classes: class_of[k] is -1 for a register that takes no part, 0 for the constant
// class, and otherwise names the class.
struct register_classes {
    std::vector<int> class_of;
    std::vector<bool> phase;
    int class_count = 1;

    // The member of the class with the lowest number, or -1 for the constant class.
    std::vector<int> representatives() const {
        std::vector<int> first(static_cast<std::size_t>(class_count), -1);
        for (std::size_t k = 0; k < class_of.size(); ++k) {
            const int c = class_of[k];
            if (c > 0 && first[static_cast<std::size_t>(c)] < 0) {
                first[static_cast<std::size_t>(c)] = static_cast<int>(k);
            }
        }
        return first;
    }
};

// Splits every class by the normalised next values of the runs in `alive`, 64 at a time.
bool split_runs(register_classes& classes, const std::vector<std::uint64_t>& normalised,
                std::uint64_t alive) {
    std::map<std::pair<int, std::uint64_t>, int> renamed;
    std::vector<std::optional<std::uint64_t>> kept(static_cast<std::size_t>(classes.class_count));
    bool split_any = false;
    for (std::size_t k = 0; k < classes.class_of.size(); ++k) {
        const int c = classes.class_of[k];
        if (c < 0) {
            continue;
        }
        const std::uint64_t word = normalised[k] & alive;
        std::optional<std::uint64_t>& first = kept[static_cast<std::size_t>(c)];
        if (!first) {
            first = c == 0 ? 0 : word;
        }
        if (word == *first) {
            continue;
        }
        split_any = true;
        auto [entry, added] = renamed.emplace(std::make_pair(c, word), classes.class_count);
        if (added) {
            ++classes.class_count;
        }
        classes.class_of[k] = entry->second;
    }
    return split_any;
}

// Splits the classes by one step from random states that satisfy them (and the constants
// and the constraint), until a few rounds in a row split nothing: far cheaper than asking
// the solver for each counterexample. Each round is charged the graph's size.
void refine_by_hypothesis(const sequential_circuit& circuit,
                          const std::vector<std::optional<bool>>& constants,
                          register_classes& classes, std::uint64_t& effort, random_source& random) {
    constexpr int quiet_rounds = 4;
    const std::vector<circuit_register>& registers = circuit.registers();
    const std::uint64_t cost = std::max<std::uint64_t>(circuit.graph().node_count(), 1);
    word_simulator simulator(circuit);
    std::vector<std::uint64_t> class_words;
    std::vector<std::uint64_t> normalised(registers.size(), 0);
    for (int quiet = 0; quiet < quiet_rounds && effort >= cost;) {
        effort -= cost;
        class_words.resize(static_cast<std::size_t>(classes.class_count));
        std::generate(class_words.begin(), class_words.end(), [&random] { return random.next(); });
        class_words[0] = 0;
        for (std::size_t k = 0; k < registers.size(); ++k) {
            const int c = classes.class_of[k];
            const std::uint64_t phase = classes.phase[k] ? ~std::uint64_t{0} : 0;
            std::uint64_t word =
                c < 0 ? random.next() : class_words[static_cast<std::size_t>(c)] ^ phase;
            if (constants[k]) {
                word = *constants[k] ? ~std::uint64_t{0} : 0;
            }
            simulator.set_register(k, word);
        }
        for (std::size_t i = 0; i < circuit.free_signals().size(); ++i) {
            simulator.set_free_signal(i, random.next());
        }
        simulator.evaluate();
        const std::uint64_t alive = simulator.value(circuit.constraint());
        for (std::size_t k = 0; k < registers.size(); ++k) {
            const std::uint64_t phase = classes.phase[k] ? ~std::uint64_t{0} : 0;
            normalised[k] = simulator.value(registers[k].next) ^ phase;
        }
        quiet = split_runs(classes, normalised, alive) ? 0 : quiet + 1;
    }
}

// Candidates from random runs: registers whose normalised values agree on every step of
// every run share a class.
register_classes simulated_classes(const sequential_circuit& circuit,
                                   const std::vector<int>& candidates,
                                   const std::vector<std::optional<bool>>& constants) {
    const std::vector<circuit_register>& registers = circuit.registers();
    register_classes classes;
    classes.class_of.assign(registers.size(), -1);
    classes.phase.assign(registers.size(), false);
    std::vector<int> members;
    for (int k : candidates) {
        const circuit_register& r = registers[static_cast<std::size_t>(k)];
        if (!r.starts_free && !constants[static_cast<std::size_t>(k)]) {
            members.push_back(k);
            classes.phase[static_cast<std::size_t>(k)] = r.initial;
        }
    }
    const std::uint64_t nodes = std::max<std::uint64_t>(circuit.graph().node_count(), 1);
    const std::size_t steps =
        std::clamp<std::uint64_t>(evaluation_budget / nodes, least_steps, most_steps);
    std::vector<std::vector<std::uint64_t>> signatures(members.size());
    word_simulator simulator(circuit);
    random_source random(0x636C61737365730AULL);
    std::uint64_t alive = ~std::uint64_t{0};
    for (std::size_t t = 0; t < steps; ++t) {
        for (std::size_t i = 0; i < circuit.free_signals().size(); ++i) {
            const std::uint64_t a = random.next();
            // Runs of alternate groups see inputs mostly at 0 or mostly at 1.
            const std::uint64_t b = random.next();
            simulator.set_free_signal(i, (t & 1U) != 0 ? (a & b) : (a | b));
        }
        simulator.evaluate();
        for (std::size_t m = 0; m < members.size(); ++m) {
            const circuit_register& r = registers[static_cast<std::size_t>(members[m])];
            const std::uint64_t phase = r.initial ? ~std::uint64_t{0} : 0;
            signatures[m].push_back((simulator.value(r.value) ^ phase) & alive);
        }
        alive &= simulator.value(circuit.constraint());
        simulator.step();
    }
    std::map<std::vector<std::uint64_t>, int> class_of_signature;
    class_of_signature.emplace(std::vector<std::uint64_t>(steps, 0), 0);
    for (std::size_t m = 0; m < members.size(); ++m) {
        auto [entry, added] = class_of_signature.emplace(signatures[m], classes.class_count);
        if (added) {
            ++classes.class_count;
        }
        classes.class_of[static_cast<std::size_t>(members[m])] = entry->second;
    }
    return classes;
}

// By register number, what each register equals: a constant, the representative of its
// class, or itself.
std::vector<aig_literal> equal_literals(const sequential_circuit& circuit,
                                        const std::vector<std::optional<bool>>& constants,
                                        const register_classes& classes) {
    const std::vector<circuit_register>& registers = circuit.registers();
    std::vector<aig_literal> equal(registers.size());
    const std::vector<int> first = classes.representatives();
    for (std::size_t k = 0; k < registers.size(); ++k) {
        const int c = k < classes.class_of.size() ? classes.class_of[k] : -1;
        if (constants[k]) {
            equal[k] = invert_if(and_inverter_graph::false_literal, *constants[k]);
        } else if (c == 0) {
            equal[k] = invert_if(and_inverter_graph::false_literal, classes.phase[k]);
        } else if (c > 0 && first[static_cast<std::size_t>(c)] != static_cast<int>(k)) {
            const auto r = static_cast<std::size_t>(first[static_cast<std::size_t>(c)]);
            equal[k] = invert_if(registers[r].value, classes.phase[k] != classes.phase[r]);
        } else {
            equal[k] = registers[k].value;
        }
    }
    return equal;
}

// The induction step on one solver: the logic of one transition, node n as variable n + 1.
class induction_step {
public:
    induction_step(const sequential_circuit& circuit, const std::vector<int>& candidates,
                   const std::vector<std::optional<bool>>& constants)
        : circuit_(circuit), next_variable_(static_cast<int>(circuit.graph().node_count()) + 1) {
        const and_inverter_graph& graph = circuit.graph();
        std::vector<aig_literal> roots(candidates.size());
        std::transform(candidates.begin(), candidates.end(), roots.begin(), [&circuit](int k) {
            return circuit.registers()[static_cast<std::size_t>(k)].next;
        });
        roots.push_back(circuit.constraint());
        solver_.add_clause({solver_literal(and_inverter_graph::true_literal)});
        for (std::uint32_t node : graph.cone(roots)) {
            ++size_;
            if (graph.is_and(node)) {
                add_and_clauses(solver_, solver_literal(plain_literal(node)),
                                solver_literal(graph.left(node)),
                                solver_literal(graph.right(node)));
            }
        }
        solver_.add_clause({solver_literal(circuit.constraint())});
        for (std::size_t k = 0; k < constants.size(); ++k) {
            if (constants[k]) {
                solver_.add_clause(
                    {solver_literal(invert_if(circuit.registers()[k].value, !*constants[k]))});
            }
        }
    }

    // Whether some register's next value can break its class from a state that satisfies
    // every class: true with the solver's model holding such a step, false when the classes
    // are inductive, nothing when the call gave up after that many conflicts.
    std::optional<bool> broken(const register_classes& classes, int conflicts) {
        if (active_ != 0) {
            solver_.add_clause({-active_});
        }
        active_ = next_variable_++;
        const std::vector<int> first = classes.representatives();
        std::vector<int> any_breaks{-active_};
        for (std::size_t k = 0; k < classes.class_of.size(); ++k) {
            const int c = classes.class_of[k];
            if (c < 0 || first[static_cast<std::size_t>(c)] == static_cast<int>(k)) {
                continue;
            }
            const int x = solver_literal(circuit_.registers()[k].value);
            const int y = solver_literal(equal_to(classes, first, k, false));
            solver_.add_clause({-active_, -x, y});
            solver_.add_clause({-active_, x, -y});
            const int next_x = solver_literal(circuit_.registers()[k].next);
            const int next_y = solver_literal(equal_to(classes, first, k, true));
            const int differs = next_variable_++;
            solver_.add_clause({-differs, next_x, next_y});
            solver_.add_clause({-differs, -next_x, -next_y});
            any_breaks.push_back(differs);
        }
        if (any_breaks.size() == 1) {
            return false;
        }
        solver_.add_clause(any_breaks);
        return solver_.solve_within({active_}, conflicts);
    }

    // The nodes of the transition's logic: what one call is charged.
    std::uint64_t size() const { return size_; }

    // After a satisfiable solve, the normalised next value of every register that takes
    // part, as the first run of a word.
    std::vector<std::uint64_t> next_values(const register_classes& classes) {
        std::vector<std::uint64_t> values(classes.class_of.size(), 0);
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (classes.class_of[k] >= 0) {
                values[k] = static_cast<std::uint64_t>(
                    solver_.value(solver_literal(circuit_.registers()[k].next)) !=
                    classes.phase[k]);
            }
        }
        return values;
    }

private:
    // What register k equals in its class, on the current state or the next one.
    aig_literal equal_to(const register_classes& classes, const std::vector<int>& first,
                         std::size_t k, bool next) const {
        const int c = classes.class_of[k];
        if (c == 0) {
            return invert_if(and_inverter_graph::false_literal, classes.phase[k]);
        }
        const auto r = static_cast<std::size_t>(first[static_cast<std::size_t>(c)]);
        const circuit_register& representative = circuit_.registers()[r];
        return invert_if(next ? representative.next : representative.value,
                         classes.phase[k] != classes.phase[r]);
    }

    const sequential_circuit& circuit_;
    sat_solver solver_;
    int next_variable_;
    int active_ = 0;
    std::uint64_t size_ = 0;
};

} // namespace

std::vector<aig_literal> equivalent_registers(const sequential_circuit& circuit,
                                              const std::vector<int>& candidates,
                                              const std::vector<std::optional<bool>>& constants,
                                              std::uint64_t effort) {
    register_classes classes = simulated_classes(circuit, candidates, constants);
    induction_step step(circuit, candidates, constants);
    random_source random(0x68797074686573ULL);
    refine_by_hypothesis(circuit, constants, classes, effort, random);
    while (effort >= step.size()) {
        stop_if_requested();
        effort -= step.size();
        const std::optional<bool> broken = step.broken(classes, conflicts_per_call);
        if (!broken) {
            break;
        }
        if (!*broken) {
            return equal_literals(circuit, constants, classes);
        }
        split_runs(classes, step.next_values(classes), 1);
        refine_by_hypothesis(circuit, constants, classes, effort, random);
    }
    return equal_literals(circuit, constants, register_classes());
}
