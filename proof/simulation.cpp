// Word-parallel simulation of the circuit: plain runs for traces, random runs for
// witnesses. Random free values are biased per group of runs (a half, a quarter or three
// quarters of ones), since some behaviours need an input held mostly at one value.
#include "proof/simulation.h"

#include <algorithm>

#include "base/stop_request.h"
#include "proof/circuit.h"

namespace {

// splitmix64: small, fast and good enough to drive random runs.
class random_words {
public:
    explicit random_words(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // The sequence depends on the seed alone, so random_witnesses repeats the same runs for
        // the same circuit, wanted list and seed.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

// Bit r of a word belongs to run r: runs 0 to 31 are even, 32 to 47 sparse and 48 to 63 dense. The
// three masks are disjoint and cover all 64 bits.
constexpr std::uint64_t even_runs = 0x00000000FFFFFFFFULL;   // ones with probability 1/2
constexpr std::uint64_t sparse_runs = 0x0000FFFF00000000ULL; // 1/4
constexpr std::uint64_t dense_runs = 0xFFFF000000000000ULL;  // 3/4

// Node evaluations spent on random runs; the runs get shorter on larger circuits.
constexpr std::uint64_t evaluation_budget = 4000000;
constexpr std::size_t steps_per_restart = 256;
constexpr std::size_t most_steps = 1024;

} // namespace

// Each node has one word that holds its value in 64 runs at once. evaluate() starts at node 1, so
// node 0 keeps the 0 set here.
word_simulator::word_simulator(const sequential_circuit& circuit)
    : circuit_(circuit), values_(circuit.graph().node_count(), 0),
      next_(circuit.registers().size(), 0) {
    restart();
}

void word_simulator::restart() {
    for (const circuit_register& r : circuit_.registers()) {
        // A register that starts free gets 0 here in all runs; a caller that wants another start
        // must call set_register after the restart.
        values_[node_of(r.value)] = r.initial && !r.starts_free ? ~std::uint64_t{0} : 0;
    }
}

void word_simulator::set_register(std::size_t k, std::uint64_t runs) {
    // This writes the node's word and ignores any inversion of the literal, so a register's value
    // literal has to be a plain one.
    values_[node_of(circuit_.registers()[k].value)] = runs;
}

void word_simulator::set_free_signal(std::size_t signal, std::uint64_t runs) {
    values_[node_of(circuit_.free_signals()[signal].value)] = runs;
}

std::uint64_t word_simulator::value(aig_literal literal) const {
    const std::uint64_t word = values_[node_of(literal)];
    return is_inverted(literal) ? ~word : word;
}

void word_simulator::evaluate() {
    const and_inverter_graph& graph = circuit_.graph();
    const std::uint32_t nodes = graph.node_count();
    // One ascending pass is enough only if both operands of an AND have lower numbers than the AND
    // itself. Registers and free signals are no ANDs and keep the words they were given.
    for (std::uint32_t node = 1; node < nodes; ++node) {
        if (graph.is_and(node)) {
            values_[node] = value(graph.left(node)) & value(graph.right(node));
        }
    }
}

void word_simulator::step() {
    const std::vector<circuit_register>& registers = circuit_.registers();
    // All next values are read before any register is written. With a single loop, two registers
    // that swap 0 and 1 would both end at 1, the second reading the first's new value. evaluate()
    // must have run since the last change of a register or free signal, or the next values are
    // stale.
    for (std::size_t k = 0; k < registers.size(); ++k) {
        next_[k] = value(registers[k].next);
    }
    for (std::size_t k = 0; k < registers.size(); ++k) {
        values_[node_of(registers[k].value)] = next_[k];
    }
}

trace run_from(const sequential_circuit& circuit, const run_choices& choices) {
    trace run;
    for (const circuit_free_signal& signal : circuit.free_signals()) {
        run.free_variables.push_back(signal.variable);
    }
    word_simulator simulator(circuit);
    // Only registers that start free take their value from the choices; the others keep their
    // initial value whatever the choices say. Entries missing from a short start vector count as
    // 0.
    for (std::size_t k = 0; k < circuit.registers().size() && k < choices.start.size(); ++k) {
        if (circuit.registers()[k].starts_free && choices.start[k]) {
            simulator.set_register(k, ~std::uint64_t{0});
        }
    }
    const std::vector<std::vector<bool>>& free_values = choices.free_values;
    for (std::size_t t = 0; t < free_values.size(); ++t) {
        trace_step step;
        for (const circuit_register& r : circuit.registers()) {
            // All 64 runs are identical here, so bit 0 stands for them all. The registers are read
            // before the step, which makes them the state at its start.
            step.registers.push_back((simulator.value(r.value) & 1U) != 0);
        }
        for (std::size_t i = 0; i < circuit.free_signals().size(); ++i) {
            const bool value = i < free_values[t].size() && free_values[t][i];
            simulator.set_free_signal(i, value ? ~std::uint64_t{0} : 0);
            step.free_values.push_back(value);
        }
        simulator.evaluate();
        if ((simulator.value(circuit.constraint()) & 1U) == 0) {
            // A step that breaks the constraint is dropped and ends the run, so the trace can have
            // fewer steps than the choices.
            break;
        }
        for (const circuit_output& output : circuit.outputs()) {
            step.outputs.push_back((simulator.value(output.value) & 1U) != 0);
        }
        run.steps.push_back(std::move(step));
        simulator.step();
    }
    return run;
}

trace run_of(const sequential_circuit& circuit, const std::vector<std::vector<bool>>& free_values) {
    return run_from(circuit, run_choices{{}, free_values});
}

std::vector<run_choices> random_witnesses(const sequential_circuit& circuit,
                                          const std::vector<output_value>& wanted,
                                          std::uint64_t seed) {
    std::vector<run_choices> runs;
    std::vector<bool> met(wanted.size(), false);
    std::size_t missing = wanted.size();
    const std::size_t signals = circuit.free_signals().size();
    const std::uint64_t nodes = std::max<std::uint64_t>(circuit.graph().node_count(), 1);
    // The budget is divided by the graph's size: 10,000 nodes give 400 steps, 1,000 nodes would
    // give 4,000 and are cut to 1,024, and a million nodes would give 4 and are raised to 16.
    const std::size_t total_steps =
        std::clamp<std::uint64_t>(evaluation_budget / nodes, 16, most_steps);
    random_words random(seed);
    word_simulator simulator(circuit);
    const std::size_t registers = circuit.registers().size();
    std::vector<std::uint64_t> start(registers, 0);  // the registers' words since restart
    std::vector<std::vector<std::uint64_t>> history; // free words of each step since restart
    std::vector<std::size_t> kept_steps(64, 0);      // per run: steps to keep, 0 for none
    std::uint64_t kept_runs = 0;
    std::uint64_t alive = 0; // the runs whose every step so far kept the constraints

    // The runs kept since the last restart, each cut after its last first meeting.
    auto keep_runs = [&]() {
        for (int run = 0; run < 64; ++run) {
            if (((kept_runs >> run) & 1U) == 0) {
                continue;
            }
            run_choices choices;
            for (std::size_t k = 0; k < registers; ++k) {
                choices.start.push_back(((start[k] >> run) & 1U) != 0);
            }
            // The steps kept are replayed from the restart on, since a run can only be rebuilt
            // from its start state and all free values up to the meeting.
            for (std::size_t t = 0; t < kept_steps[run]; ++t) {
                std::vector<bool> values(signals);
                for (std::size_t i = 0; i < signals; ++i) {
                    values[i] = ((history[t][i] >> run) & 1U) != 0;
                }
                choices.free_values.push_back(std::move(values));
            }
            runs.push_back(std::move(choices));
        }
        kept_runs = 0;
        std::fill(kept_steps.begin(), kept_steps.end(), 0);
    };

    for (std::size_t done = 0; done < total_steps && missing > 0; ++done) {
        if (done % steps_per_restart == 0) {
            stop_if_requested();
            // The runs must be kept before the history is cleared and the start words are drawn
            // anew, as keep_runs reads both. On the first pass no run is marked and nothing is
            // added.
            keep_runs();
            simulator.restart();
            history.clear();
            alive = ~std::uint64_t{0};
            for (std::size_t k = 0; k < registers; ++k) {
                if (circuit.registers()[k].starts_free) {
                    start[k] = random.next();
                    simulator.set_register(k, start[k]);
                }
            }
        }
        std::vector<std::uint64_t> words(signals);
        for (std::size_t i = 0; i < signals; ++i) {
            const std::uint64_t a = random.next();
            const std::uint64_t b = random.next();
            // Both words must have a one for a sparse bit (1/2 * 1/2 = 1/4), and either is enough
            // for a dense one (1 - 1/4 = 3/4).
            words[i] = (a & even_runs) | (a & b & sparse_runs) | ((a | b) & dense_runs);
            simulator.set_free_signal(i, words[i]);
        }
        history.push_back(std::move(words));
        simulator.evaluate();
        // A run that breaks the constraint stays out until the next restart, even if later steps
        // satisfy it: run_from would cut its trace at the broken step.
        alive &= simulator.value(circuit.constraint());
        for (std::size_t q = 0; q < wanted.size(); ++q) {
            if (met[q]) {
                continue;
            }
            const aig_literal output = circuit.outputs()[wanted[q].output].value;
            // The literal is inverted when 0 is sought, so a one bit always marks a live run that
            // gives the wanted value.
            const std::uint64_t hits = simulator.value(invert_if(output, !wanted[q].value)) & alive;
            if (hits == 0) {
                continue;
            }
            // A run already kept is preferred, so that one run serves several wanted values. With
            // hits in runs 2 and 5 and run 5 kept, run 5 is taken; with neither kept, the lowest,
            // run 2. The builtin is undefined for 0, which the test above excludes.
            const std::uint64_t preferred = hits & kept_runs;
            const int run = __builtin_ctzll(preferred != 0 ? preferred : hits);
            kept_runs |= std::uint64_t{1} << run;
            // The history already includes this step and only grows between restarts, so a later
            // meeting lengthens the run and still covers the earlier ones.
            kept_steps[run] = history.size();
            met[q] = true;
            --missing;
        }
        simulator.step();
    }
    // No restart follows the last stretch, so its runs are collected here. A wanted value never
    // met adds no run.
    keep_runs();
    return runs;
}
