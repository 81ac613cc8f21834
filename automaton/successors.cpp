// Symbolic successors of a state set: working copies of the model's equations are split on
// cubes of their first open equation, breadth first, until every equation of a copy is
// constant; each such copy is one case (input condition, successor state, outputs).
// The copy being split is one dense list of right members: a split cofactors the equations
// that read a variable of its cube, then substitutes every equation that became constant
// into the equations that read it; each part it queues keeps only the equations that its
// own split changed. The cases of a state are kept for the next call.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "automaton/automaton.h"
#include "automaton/successor_memory.h"
#include "base/stop_request.h"
#include "bdd/bdd.h"
#include "expr/wood.h"

namespace {

// The equations that one split changed, and the split before it. The copies queued at a
// time form a tree of such steps, rooted at the state's reduced equations: a split changes
// few of several thousand equations, and a thousand queued copies share the rest.
struct split_step {
    std::shared_ptr<const split_step> before;
    std::vector<int> places;
    std::vector<bdd> functions;
};

// A queued working copy: its last split (null for the state's reduced equations), and the
// condition of the splits that led to it.
struct pending_copy {
    std::shared_ptr<const split_step> last;
    bdd condition;
};

split_layout lay_out(bddpp_manager* manager, const Bddexpressionwood& wood) {
    split_layout layout;
    layout.levels = wood.levels();
    layout.place.assign(wood.Nb_bdd_vars(), -1);
    layout.readers.resize(wood.Nb_bdd_vars());
    std::vector<std::pair<long, int>> dated;
    for (long index : wood.defined()) {
        const int place = static_cast<int>(layout.slots.size());
        const bdd& f = wood.expression_at(index)->bdd_exp;
        layout.slots.push_back(index);
        layout.functions.push_back(f);
        layout.place[index] = place;
        if (!f.empty()) {
            for (long v : manager->set_of_index_depend_on(f)) {
                layout.readers[v].push_back(place);
            }
        }
        // A split looks for the equation of largest late date first, ties to the smallest
        // index; dates outside the forest's levels are never looked at.
        const long date = wood.late_date(index);
        if (date >= 0 && date <= layout.levels) {
            dated.emplace_back(date, place);
        }
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : dated) {
        layout.split_order.push_back(entry.second);
    }
    return layout;
}

// The disjoint path cubes of f, in the order in which Bdd_satisfy finds them.
std::vector<bdd> path_cubes(bddpp_manager* manager, const bdd& f) {
    std::vector<bdd> cubes;
    bdd remainder = f;
    while (!manager->Bdd_is_zero_tautologic(remainder)) {
        cubes.push_back(manager->Bdd_satisfy(remainder));
        remainder = manager->Bdd_and(remainder, manager->Bdd_not(cubes.back()));
    }
    return cubes;
}

class splitter {
public:
    // Starts from the equations reduced under the state set.
    splitter(bddpp_manager* manager, const split_layout& layout, const bdd& state)
        : manager_(manager), layout_(layout), constant_(manager->constant_node()),
          functions_(layout.functions), stamps_(layout.slots.size(), 0),
          loaded_(layout.slots.size(), 0), changed_(layout.slots.size(), 0) {
        reduce_under_state(state);
        base_ = functions_;
        for (int place : changes_) {
            changed_[place] = 0;
        }
        changes_.clear();
        before_.clear();
    }

    bool is_constant(const bdd& f) const { return f.node() == constant_; }

    // Makes a queued copy the one being split: the latest change of each equation wins.
    void load(const pending_copy& copy) {
        for (const split_step* step = copy.last.get(); step != nullptr; step = step->before.get()) {
            for (std::size_t i = 0; i < step->places.size(); ++i) {
                const int place = step->places[i];
                if (!loaded_[place]) {
                    loaded_[place] = 1;
                    loaded_places_.push_back(place);
                    functions_[place] = step->functions[i];
                }
            }
        }
    }

    // Back to the state's reduced equations, once every part of the loaded copy is queued.
    void unload() {
        for (int place : loaded_places_) {
            functions_[place] = base_[place];
            loaded_[place] = 0;
        }
        loaded_places_.clear();
    }

    // The part that the reductions since the load made of the loaded copy, under condition;
    // the loaded copy is restored for its next part.
    pending_copy take_part(const pending_copy& loaded, bdd condition) {
        auto step = std::make_shared<split_step>();
        step->before = loaded.last;
        step->places = changes_;
        step->functions.reserve(changes_.size());
        for (std::size_t i = 0; i < changes_.size(); ++i) {
            step->functions.push_back(std::move(functions_[changes_[i]]));
            functions_[changes_[i]] = std::move(before_[i]);
            changed_[changes_[i]] = 0;
        }
        changes_.clear();
        before_.clear();
        return {std::move(step), std::move(condition)};
    }

    // Cofactors the equations by a cube, then propagates the constants that appeared.
    void reduce_under_cube(const bdd& cube) {
        std::vector<int> constants;
        for (int place : readers_of(cube)) {
            const bdd& f = functions_[place];
            if (!f.empty() && !is_constant(f)) {
                assign(place, manager_->Bdd_cube_reduce(f, cube), constants);
            }
        }
        propagate(constants);
    }

    // True when every equation that reads a variable of the assumption has the same
    // cofactor by each of its path cubes.
    bool cofactors_agree(const bdd& assumption, const std::vector<bdd>& cubes) {
        for (int place : readers_of(assumption)) {
            const bdd& f = functions_[place];
            if (f.empty() || is_constant(f)) {
                continue;
            }
            const bdd first = manager_->Bdd_cube_reduce(f, cubes.front());
            for (std::size_t i = 1; i < cubes.size(); ++i) {
                if (manager_->Bdd_cube_reduce(f, cubes[i]) != first) {
                    return false;
                }
            }
        }
        return true;
    }

    // One implicant of the first open equation in split order, or TRUE when none is open.
    bdd next_split() const {
        for (int place : layout_.split_order) {
            if (!is_constant(functions_[place])) {
                return manager_->Bdd_one_implicant(functions_[place]);
            }
        }
        return manager_->Bdd_one();
    }

    // The cube of the constant equations of slots first .. first + count - 1 over the
    // variables literal_first .. literal_first + count - 1; slots without equation add
    // nothing. Built from the last variable up, so that each literal goes on top.
    bdd constants_cube(long first, long count, long literal_first) {
        bdd cube = manager_->Bdd_one();
        for (long k = count - 1; k >= 0; --k) {
            const int place = layout_.place[first + k];
            if (place < 0) {
                continue;
            }
            const bdd& f = functions_[place];
            if (manager_->Bdd_is_zero_tautologic(f)) {
                cube = manager_->Bdd_and(
                    manager_->Bdd_not(manager_->Bdd_var_by_index(literal_first + k)), cube);
            } else if (manager_->Bdd_is_one_tautologic(f)) {
                cube = manager_->Bdd_and(manager_->Bdd_var_by_index(literal_first + k), cube);
            }
        }
        return cube;
    }

private:
    // The places of the equations that read a variable of f, each once.
    const std::vector<int>& readers_of(const bdd& f) {
        touched_.clear();
        ++stamp_;
        for (long v : manager_->set_of_index_depend_on(f)) {
            if (v < static_cast<long>(layout_.readers.size())) {
                for (int place : layout_.readers[v]) {
                    if (stamps_[place] != stamp_) {
                        stamps_[place] = stamp_;
                        touched_.push_back(place);
                    }
                }
            }
        }
        return touched_;
    }

    // The same for a cube, read as a literal vector: every state is a new cube, and the
    // engine would keep the support it computes for each of them.
    const std::vector<int>& readers_of_cube(const bdd& cube) {
        literals_.resize(manager_->nb_vars());
        manager_->Bdd_to_literals(cube, literals_.data());
        touched_.clear();
        ++stamp_;
        const long known = std::min<long>(static_cast<long>(layout_.readers.size()),
                                          static_cast<long>(literals_.size()));
        for (long v = 0; v < known; ++v) {
            if (literals_[v] == 2) {
                continue;
            }
            for (int place : layout_.readers[v]) {
                if (stamps_[place] != stamp_) {
                    stamps_[place] = stamp_;
                    touched_.push_back(place);
                }
            }
        }
        return touched_;
    }

    // Reduces every equation under the state set, then propagates the constants. A state
    // cube (what the checks pass) reduces an equation to its cofactor.
    void reduce_under_state(const bdd& state) {
        const bool cube = manager_->Bdd_is_cube(state) != 0;
        const bool literals = cube && !is_constant(state);
        for (int place : literals ? readers_of_cube(state) : readers_of(state)) {
            bdd& f = functions_[place];
            if (!f.empty()) {
                f = cube ? manager_->Bdd_cube_reduce(f, state) : manager_->Bdd_reduce(f, state);
            }
        }
        std::vector<int> constants;
        for (std::size_t place = 0; place < functions_.size(); ++place) {
            if (is_constant(functions_[place])) {
                constants.push_back(static_cast<int>(place));
            }
        }
        propagate(constants);
    }

    // Changes one equation, noting its value before the first change since the last part.
    void assign(int place, bdd f, std::vector<int>& constants) {
        bdd& slot = functions_[place];
        if (f == slot) {
            return;
        }
        if (!changed_[place]) {
            changed_[place] = 1;
            changes_.push_back(place);
            before_.push_back(slot);
        }
        slot = std::move(f);
        if (is_constant(slot)) {
            constants.push_back(place);
        }
    }

    // Substitutes each constant equation into the equations that read it, and those that
    // become constant in turn, until none is left.
    void propagate(std::vector<int>& constants) {
        while (!constants.empty()) {
            const int place = constants.back();
            constants.pop_back();
            const long index = layout_.slots[place];
            bdd literal = manager_->Bdd_var_by_index(index);
            if (!manager_->Bdd_is_one_tautologic(functions_[place])) {
                literal = manager_->Bdd_not(literal);
            }
            for (int reader : layout_.readers[index]) {
                const bdd& f = functions_[reader];
                if (!f.empty() && !is_constant(f)) {
                    assign(reader, manager_->Bdd_cube_reduce(f, literal), constants);
                }
            }
        }
    }

    bddpp_manager* manager_;
    const split_layout& layout_;
    const bdd_node* constant_;
    std::vector<bdd> functions_; // the copy being split
    std::vector<bdd> base_;      // the equations reduced under the state
    std::vector<unsigned> stamps_;
    unsigned stamp_ = 0;
    std::vector<int> touched_;
    std::vector<int> literals_;
    std::vector<char> loaded_;       // by place: set by the loaded copy
    std::vector<int> loaded_places_; // those places
    std::vector<char> changed_;      // by place: changed since the last part was taken
    std::vector<int> changes_;       // those places, in the order of their first change
    std::vector<bdd> before_;        // and their values before it
};

// Splits the equations under the state into cases, breadth first, and appends them to
// cases. Stops once `capacity` cases are found; with stop_when_certain, also as soon as
// the copies still queued guarantee `capacity` cases in all (every copy ends in one case at
// least), so that a state with far too many cases is not split to the end: false then.
bool split_into_cases(const b_automaton& automaton, const split_layout& layout, const bdd& state,
                      std::size_t capacity, bool stop_when_certain,
                      std::vector<successor_case>& cases) {
    bddpp_manager* manager = automaton.manager_associe();
    const long registers = automaton.nb_state_vars();
    const long first_output = 2L * registers + automaton.nb_inputs();
    splitter split(manager, layout, state);
    std::deque<pending_copy> queue;
    queue.push_back({nullptr, manager->Bdd_one()});

    while (!queue.empty() && cases.size() < capacity) {
        if (stop_when_certain && cases.size() + queue.size() >= capacity) {
            return false;
        }
        stop_if_requested();
        const pending_copy current = std::move(queue.front());
        queue.pop_front();
        split.load(current);
        const bdd d = split.next_split();
        if (manager->Bdd_is_one_tautologic(d)) {
            cases.push_back(
                {current.condition, split.constants_cube(registers, registers, 0),
                 split.constants_cube(first_output, automaton.nb_outputs(), first_output)});
            split.unload();
            continue;
        }

        const bdd not_d = manager->Bdd_not(d);
        split.reduce_under_cube(d);
        queue.push_back(split.take_part(current, manager->Bdd_and(d, current.condition)));

        std::vector<bdd> cubes{not_d};
        if (!manager->Bdd_is_cube(not_d)) {
            cubes = path_cubes(manager, not_d);
            // Reducing by the whole negation stands for every part of it only when each
            // equation has one cofactor on all its path cubes; that cofactor is then the
            // reduction by the first path cube.
            if (split.cofactors_agree(not_d, cubes)) {
                split.reduce_under_cube(cubes.front());
                queue.push_back(
                    split.take_part(current, manager->Bdd_and(not_d, current.condition)));
                split.unload();
                continue;
            }
        }
        // One copy per path cube of NOT d, so that every equation keeps its own value on
        // each part of the case.
        for (const bdd& cube : cubes) {
            split.reduce_under_cube(cube);
            queue.push_back(split.take_part(current, manager->Bdd_and(cube, current.condition)));
        }
        split.unload();
    }
    return cases.size() < capacity;
}

} // namespace

const split_layout& b_automaton::successor_layout() {
    if (!successors->layout || successors->layout->levels != wood->levels()) {
        successors->forget();
        successors->layout = lay_out(manager_associe(), *wood);
    }
    return *successors->layout;
}

bool b_automaton::successor_cases(const bdd& state, std::size_t limit,
                                  std::vector<successor_case>& cases) {
    const split_layout& layout = successor_layout();
    cases.clear();
    if (const std::vector<successor_case>* known = successors->find(state)) {
        if (known->size() > limit) {
            return false;
        }
        cases = *known;
        return true;
    }
    const std::size_t capacity = limit == SIZE_MAX ? limit : limit + 1;
    if (!split_into_cases(*this, layout, state, capacity, true, cases)) {
        return false;
    }
    successors->remember(state, cases);
    return true;
}

int b_automaton::evaluation_etats_suivants(bdd& state, bdd* conditions, bdd* next_states,
                                           bdd* outputs, int capacity) {
    const split_layout& layout = successor_layout();
    auto give = [&](const std::vector<successor_case>& cases) {
        const int n = std::min(static_cast<int>(cases.size()), capacity);
        for (int i = 0; i < n; ++i) {
            conditions[i] = cases[i].condition;
            next_states[i] = cases[i].next_state;
            outputs[i] = cases[i].outputs;
        }
        return n;
    };
    if (const std::vector<successor_case>* known = successors->find(state)) {
        return give(*known);
    }
    std::vector<successor_case> cases;
    split_into_cases(*this, layout, state, static_cast<std::size_t>(std::max(capacity, 0)), false,
                     cases);
    const int n = give(cases);
    // Once the arrays are full the caller gives up: only complete lists are kept.
    if (n < capacity) {
        successors->remember(state, std::move(cases));
    }
    return n;
}
