// The path record of the checks: one explored path of the automaton from its start state,
// with the input condition and the outputs of every transition and the union of its states.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>

#include "bdd/bdd.h"
#include "bdd/handle_hash.h"

// The texts of the functions written on path lines, each made once: the findings of a
// check repeat the same input conditions and outputs many times, and writing a function
// as text is costly. Holds its functions' nodes until it ends.
class path_texts {
public:
    const std::string& of(bddpp_manager& manager, const bdd& f);

private:
    std::unordered_map<bdd, std::string, bdd_hash> texts_;
};

// A value class copied in and out of the checks' work queues. The transitions live in an
// immutable chain shared between copies: a copy costs the same whatever the path length,
// and extending a copy never changes the paths it was copied from.
class FSM_context {
public:
    FSM_context() = default;
    FSM_context(const FSM_context& other) = default;
    FSM_context(FSM_context&& other) noexcept = default;
    FSM_context& operator=(FSM_context other) noexcept;
    ~FSM_context();

    // Sets the manager and resets the union of states to its constant false.
    void define_manager(bddpp_manager* manager);
    // Records the start state of the path.
    void add_state(const bdd& state);
    // Appends one transition: its input condition, its outputs and the state it leads to.
    void add_trans(const bdd& input, const bdd& output, const bdd& next);
    bdd last_state() const;
    // Non-zero when every state of s already lies on the path.
    int state_already_fund(const bdd& s) const;
    // Writes one line per transition, in path order; the start state is not written.
    void print(std::ostream& out) const;
    void print(std::ostream& out, path_texts& texts) const;

    bddpp_manager* manager() const { return manager_; }
    // The union of every state of the path.
    const bdd& visited() const;
    long transition_count() const { return transition_count_; }

private:
    struct transition {
        std::shared_ptr<transition> previous;
        bdd input;
        bdd output;
        bdd next;
        // The union of the states up to this one; empty until someone asks. Most paths
        // of the forward checks are never asked, and the union costs a disjunction.
        bdd visited;
        // The report line of this transition, made once: the paths of many findings share
        // their first transitions, and writing a function as text is costly.
        std::string line;
    };

    bdd start_;
    bdd start_visited_;
    std::shared_ptr<transition> last_;
    long transition_count_ = 0;
    bddpp_manager* manager_ = nullptr;
};
