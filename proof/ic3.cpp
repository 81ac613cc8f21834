// The IC3 loop: blocking of bad states through proof obligations, generalization of the
// blocked cubes, propagation of lemmas and the fixpoint check. Frames live in ic3_frames,
// predecessor generalization in ternary_lifter.
#include "proof/ic3.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <queue>
#include <tuple>

#include "base/stop_request.h"
#include "proof/circuit.h"
#include "proof/cnf.h"
#include "proof/lift.h"
#include "proof/sat_solver.h"

namespace {

// A set of states to block at a frame: one step leads from each of them, under the free
// values kept, into the successor obligation's cube (or makes the literal true for the
// first obligation of a chain).
struct obligation {
    cube states;
    int level;
    int depth;
    int successor; // index of the successor obligation, -1 for the first of a chain
    std::vector<bool> free_values;
    int effort = 0; // how many times it was taken from the queue
};

// Lowest frame first, then the shortest chain.
using queue_entry = std::tuple<int, int, int>; // level, depth, obligation index

// How hard generalization tries for one cube: how many predecessors it may block in a row
// before taking one into the cube, and how deep blocking a predecessor may itself go
// (0: plain dropping of literals, one query per literal).
struct generalization_limits {
    int blocked_predecessors;
    int depth;
};

// Thrown from the poll points when the queries given to one call of decide are spent.
struct turn_spent {};

} // namespace

struct ic3_engine::state {
    // A lemma that could not be pushed from its level: a state of that frame that steps
    // into its cube, and how much of the lemma log was checked against it. Until a later
    // lemma excludes the state, pushing fails again and needs no solver call.
    struct failed_push {
        int level = 0;
        std::vector<signed char> witness; // per register: 1, 0, or -1 when not encoded
        std::size_t log_position = 0;
    };

    state(const sequential_circuit& circuit, ic3_generalization generalization)
        : circuit(circuit), generalization(generalization),
          in_cone(circuit.graph().node_count(), false), frames(circuit), lifter(circuit),
          activity(circuit.registers().size(), 0.0) {}

    const sequential_circuit& circuit;
    const ic3_generalization generalization;
    std::vector<bool> in_cone; // per node: read by a literal asked about so far
    ic3_frames frames;
    ternary_lifter lifter;
    std::vector<double> activity; // per register: how often it appeared in lemmas
    std::vector<obligation> obligations;
    std::priority_queue<queue_entry, std::vector<queue_entry>, std::greater<>> queue;
    std::map<cube, failed_push> failed_pushes;
    std::uint64_t pause_after = 0; // the query count at which the current call pauses; 0 for never
    // Per literal, how many frames from the first up were shown to hold no state making it
    // true. A frame that is already there when a literal is first asked about is not.
    std::map<aig_literal, int> clear_frames;
    int blocked_predecessors = 0;

    // Most cubes are cheap and get plain dropping; blocking predecessors multiplies the
    // queries, and pays only for a cube whose obligation keeps coming back.
    generalization_limits limits_for(int effort) const {
        if (effort < generalization.effort_for_blocked_predecessors) {
            return {0, 0};
        }
        return {3, effort < generalization.effort_for_recursion ? 1 : 2};
    }

    void poll() const {
        stop_if_requested();
        if (pause_after > 0 && frames.queries() >= pause_after) {
            throw turn_spent();
        }
    }

    std::vector<signed char> state_of(sat_solver& solver) const {
        const std::vector<circuit_register>& registers = circuit.registers();
        std::vector<signed char> values(registers.size());
        std::transform(registers.begin(), registers.end(), values.begin(),
                       [this, &solver](const circuit_register& r) {
                           return in_cone[node_of(r.value)] ? static_cast<signed char>(solver.value(
                                                                  solver_literal(r.value)))
                                                            : static_cast<signed char>(-1);
                       });
        return values;
    }

    bool may_contain(const cube& states, const std::vector<signed char>& witness) const {
        return std::all_of(states.begin(), states.end(), [&](aig_literal literal) {
            const signed char value = witness[circuit.register_of(node_of(literal))];
            return value < 0 || value == static_cast<signed char>(!is_inverted(literal));
        });
    }

    // Whether pushing the lemma from `level` is known to fail still.
    bool push_still_fails(const cube& lemma, int level) {
        auto found = failed_pushes.find(lemma);
        if (found == failed_pushes.end() || found->second.level != level) {
            return false;
        }
        failed_push& failed = found->second;
        const std::vector<ic3_frames::lemma_entry>& log = frames.lemma_log();
        for (std::size_t k = failed.log_position; k < log.size(); ++k) {
            if (log[k].level >= level && may_contain(log[k].blocked, failed.witness)) {
                return false;
            }
        }
        // Checked up to here: the next check starts from the end of the log.
        failed.log_position = log.size();
        return true;
    }

    std::vector<bool> free_values_of(sat_solver& solver) const {
        const std::vector<circuit_free_signal>& signals = circuit.free_signals();
        std::vector<bool> values(signals.size());
        std::transform(signals.begin(), signals.end(), values.begin(),
                       [this, &solver](const circuit_free_signal& signal) {
                           return in_cone[node_of(signal.value)] &&
                                  solver.value(solver_literal(signal.value));
                       });
        return values;
    }

    // The registers of the solver's model that keep the targets true, and the constraints
    // with them, under its free values.
    cube lifted(std::vector<aig_literal> targets, sat_solver& solver) {
        if (circuit.constraint() != and_inverter_graph::true_literal) {
            targets.push_back(circuit.constraint());
        }
        return lifter.lift(targets, [&solver](std::uint32_t leaf) {
            return solver.value(solver_literal(plain_literal(leaf)));
        });
    }

    int add_obligation(cube states, int level, int depth, int successor,
                       std::vector<bool> free_values) {
        obligations.push_back({std::move(states), level, depth, successor, std::move(free_values)});
        const int index = static_cast<int>(obligations.size()) - 1;
        queue.emplace(level, depth, index);
        return index;
    }

    // The run that starts in the obligation's states (an initial state among them) and
    // follows its chain of successors. A register that starts free takes the obligation's
    // value for it, or 0 where any value will do.
    ic3_outcome counterexample(int index) const {
        ic3_outcome outcome;
        outcome.reachable = true;
        outcome.start.assign(circuit.registers().size(), false);
        for (aig_literal literal : obligations[index].states) {
            outcome.start[circuit.register_of(node_of(literal))] = !is_inverted(literal);
        }
        for (int k = index; k >= 0; k = obligations[k].successor) {
            outcome.free_values.push_back(obligations[k].free_values);
        }
        outcome.frames = frames.top();
        return outcome;
    }

    // Makes sure the cube leaves out the initial state, adding back a literal of `from`
    // (a cube that leaves it out) when needed.
    void exclude_initial_state(cube& states, const cube& from) const {
        if (!frames.contains_initial_state(states)) {
            return;
        }
        const auto differing = std::find_if(from.begin(), from.end(), [this](aig_literal literal) {
            return !frames.holds_initially(literal);
        });
        if (differing != from.end()) {
            states.insert(std::lower_bound(states.begin(), states.end(), *differing), *differing);
        }
    }

    // Whether the cube is blocked at `level`: no state of frame level - 1 outside it steps
    // into it. When it is, the cube shrinks to the literals the refutation needed. Otherwise,
    // within the limits, a predecessor that the frame below can block (a counterexample to
    // generalization) is blocked by a lemma of its own and the query asked again; a
    // predecessor that stays is taken into the cube, keeping only the literals it agrees with.
    bool down(cube& states, int level, int depth, const generalization_limits& limits) {
        int in_a_row = 0;
        while (true) {
            poll();
            if (frames.contains_initial_state(states)) {
                return false;
            }
            cube core;
            if (frames.cannot_step_into(level - 1, states, true, &core)) {
                exclude_initial_state(core, states);
                states = std::move(core);
                return true;
            }
            if (depth > limits.depth) {
                return false;
            }
            sat_solver& solver = frames.solver();
            const std::vector<signed char> predecessor_values = state_of(solver);
            if (in_a_row < limits.blocked_predecessors && level > 1) {
                std::vector<aig_literal> targets(states.size());
                std::transform(states.begin(), states.end(), targets.begin(),
                               [this](aig_literal literal) { return frames.next_of(literal); });
                cube predecessor = lifted(std::move(targets), solver);
                if (!frames.contains_initial_state(predecessor) &&
                    frames.cannot_step_into(level - 2, predecessor, true, &core)) {
                    ++in_a_row;
                    ++blocked_predecessors;
                    exclude_initial_state(core, predecessor);
                    generalize_and_add(std::move(core), level - 1, frames.top(), depth + 1, limits);
                    continue;
                }
            }
            in_a_row = 0;
            states.erase(
                std::remove_if(states.begin(), states.end(),
                               [&](aig_literal literal) {
                                   const signed char value =
                                       predecessor_values[circuit.register_of(node_of(literal))];
                                   return value != static_cast<signed char>(!is_inverted(literal));
                               }),
                states.end());
        }
    }

    // Drops literals of a cube blocked at `level` while it stays blocked there, then
    // pushes it to the highest frame below `top` where it holds; returns that frame.
    int generalize_and_add(cube blocked, int level, int top, int depth,
                           const generalization_limits& limits) {
        std::vector<aig_literal> order = blocked;
        std::stable_sort(order.begin(), order.end(), [this](aig_literal a, aig_literal b) {
            return activity[circuit.register_of(node_of(a))] <
                   activity[circuit.register_of(node_of(b))];
        });
        for (aig_literal literal : order) {
            if (blocked.size() == 1) {
                break;
            }
            auto position = std::lower_bound(blocked.begin(), blocked.end(), literal);
            if (position == blocked.end() || *position != literal) {
                continue;
            }
            cube candidate = blocked;
            candidate.erase(candidate.begin() + (position - blocked.begin()));
            if (down(candidate, level, depth, limits)) {
                blocked = std::move(candidate);
            }
        }
        while (level < top && frames.cannot_step_into(level, blocked, true, nullptr)) {
            ++level;
        }
        frames.add_lemma(blocked, level);
        for (aig_literal literal : blocked) {
            activity[circuit.register_of(node_of(literal))] += 1.0;
        }
        return level;
    }

    // Blocks the queued obligations; -1 when every one was blocked, else the index of an
    // obligation whose states contain the initial state.
    int block_obligations(int top) {
        while (!queue.empty()) {
            poll();
            const int index = std::get<2>(queue.top());
            queue.pop();
            obligation& current = obligations[index];
            const int level = current.level;
            ++current.effort;
            if (frames.blocks(current.states, level)) {
                if (level < top) {
                    current.level = level + 1;
                    queue.emplace(level + 1, current.depth, index);
                }
                continue;
            }
            cube core;
            if (frames.cannot_step_into(level - 1, current.states, true, &core)) {
                exclude_initial_state(core, current.states);
                const int blocked_at =
                    generalize_and_add(std::move(core), level, top, 1, limits_for(current.effort));
                if (blocked_at < top) {
                    obligations[index].level = blocked_at + 1;
                    queue.emplace(blocked_at + 1, obligations[index].depth, index);
                }
                continue;
            }
            sat_solver& solver = frames.solver();
            std::vector<aig_literal> targets(current.states.size());
            std::transform(current.states.begin(), current.states.end(), targets.begin(),
                           [this](aig_literal literal) { return frames.next_of(literal); });
            cube predecessor = lifted(std::move(targets), solver);
            std::vector<bool> free_values = free_values_of(solver);
            const int depth = current.depth + 1;
            queue.emplace(level, current.depth, index);
            const bool initial = frames.contains_initial_state(predecessor);
            const int added = add_obligation(std::move(predecessor), level - 1, depth, index,
                                             std::move(free_values));
            if (initial) {
                return added;
            }
        }
        return -1;
    }

    // Blocks every state of the last frame that makes the literal true; -1 when done, else
    // the obligation of a counterexample.
    int block_bad_states(aig_literal bad, int top) {
        while (!frames.cannot_reach(top, bad)) {
            poll();
            sat_solver& solver = frames.solver();
            std::vector<bool> free_values = free_values_of(solver);
            cube states = lifted({bad}, solver);
            obligations.clear();
            queue = {};
            const bool initial = frames.contains_initial_state(states);
            const int root = add_obligation(std::move(states), top, 0, -1, std::move(free_values));
            if (initial) {
                return root;
            }
            const int found = block_obligations(top);
            if (found >= 0) {
                return found;
            }
        }
        return -1;
    }

    // Pushes the lemmas of frames 1 to top - 1 forward; the first frame left without a
    // lemma of its own equals the next one, or 0 when none does.
    int propagate(int top) {
        for (int level = 1; level < top; ++level) {
            const std::vector<cube> lemmas = frames.lemmas_at(level);
            for (const cube& lemma : lemmas) {
                stop_if_requested(); // a pause here would leave the new frame half pushed
                if (!frames.has_lemma(lemma, level) || push_still_fails(lemma, level)) {
                    continue;
                }
                cube core;
                if (frames.cannot_step_into(level, lemma, false, &core)) {
                    failed_pushes.erase(lemma);
                    exclude_initial_state(core, lemma);
                    if (core == lemma) {
                        frames.push_lemma(lemma, level);
                    } else {
                        frames.add_lemma(core, level + 1);
                    }
                } else {
                    failed_pushes[lemma] = {level, state_of(frames.solver()),
                                            frames.lemma_log().size()};
                }
            }
            if (!frames.has_lemmas_at(level)) {
                return level;
            }
        }
        return 0;
    }

    // A frame between 1 and top - 1 without lemmas of its own: it equals the next one.
    int empty_frame(int top) const {
        for (int level = 1; level < top; ++level) {
            if (!frames.has_lemmas_at(level)) {
                return level;
            }
        }
        return 0;
    }

    ic3_outcome proved(int fixpoint) {
        frames.prove_from(fixpoint + 1);
        ic3_outcome outcome;
        outcome.invariant = frames.proved();
        outcome.frames = frames.top();
        return outcome;
    }
};

std::vector<invariant_clause> clauses_of(const sequential_circuit& circuit,
                                         const std::vector<cube>& invariant) {
    std::vector<invariant_clause> clauses(invariant.size());
    std::transform(invariant.begin(), invariant.end(), clauses.begin(), [&circuit](const cube& c) {
        invariant_clause clause(c.size());
        std::transform(c.begin(), c.end(), clause.begin(), [&circuit](aig_literal literal) {
            return register_literal{circuit.register_of(node_of(literal)), is_inverted(literal)};
        });
        return clause;
    });
    return clauses;
}

ic3_engine::ic3_engine(const sequential_circuit& circuit, ic3_generalization generalization)
    : state_(std::make_unique<state>(circuit, generalization)) {}

ic3_engine::~ic3_engine() = default;

ic3_outcome ic3_engine::decide(aig_literal bad, std::uint64_t queries) {
    state_->pause_after = queries > 0 ? state_->frames.queries() + queries : 0;
    ic3_outcome outcome;
    try {
        outcome = decide_within(bad);
    } catch (const turn_spent&) {
        outcome = ic3_outcome();
        outcome.paused = true;
        outcome.frames = state_->frames.top();
    }
    outcome.steps_ruled_out = state_->clear_frames[bad];
    outcome.blocked_predecessors = state_->blocked_predecessors;
    outcome.queries = state_->frames.queries();
    return outcome;
}

ic3_outcome ic3_engine::decide_within(aig_literal bad) {
    state& s = *state_;
    const std::vector<int> cone = s.circuit.registers_in_cone({bad, s.circuit.constraint()});
    std::vector<aig_literal> roots{bad, s.circuit.constraint()};
    std::transform(cone.begin(), cone.end(), std::back_inserter(roots),
                   [&s](int k) { return s.circuit.registers()[k].next; });
    for (std::uint32_t node : s.circuit.graph().cone(roots)) {
        s.in_cone[node] = true;
    }

    if (!s.frames.cannot_reach(0, bad)) {
        ic3_outcome outcome;
        outcome.reachable = true;
        for (signed char value : s.state_of(s.frames.solver())) {
            outcome.start.push_back(value == 1);
        }
        outcome.free_values.push_back(s.free_values_of(s.frames.solver()));
        outcome.frames = s.frames.top();
        return outcome;
    }
    int& clear = s.clear_frames[bad];
    clear = std::max(clear, 1);
    while (true) {
        const int top = s.frames.top();
        const int found = s.block_bad_states(bad, top);
        if (found >= 0) {
            return s.counterexample(found);
        }
        if (clear == top) {
            clear = top + 1;
        }
        if (const int fixpoint = s.empty_frame(top)) {
            return s.proved(fixpoint);
        }
        s.frames.add_frame();
        if (const int fixpoint = s.propagate(top + 1)) {
            return s.proved(fixpoint);
        }
    }
}
