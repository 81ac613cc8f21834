// The path record of the checks: transitions shared between copies, the union of the
// path's states, and the lines that a path block of the report is made of.
#include "check/context.h"

#include <ostream>
#include <utility>
#include <vector>

#include "bdd/bdd.h"

const std::string& path_texts::of(bddpp_manager& manager, const bdd& f) {
    auto known = texts_.find(f);
    if (known == texts_.end()) {
        known = texts_
                    .emplace(f, manager.Print_sop_to_String_pref_suff(" or ", " and ", "not ", "",
                                                                      f, "", "", 1))
                    .first;
    }
    return known->second;
}

FSM_context& FSM_context::operator=(FSM_context other) noexcept {
    std::swap(start_, other.start_);
    std::swap(last_, other.last_);
    std::swap(transition_count_, other.transition_count_);
    std::swap(manager_, other.manager_);
    std::swap(start_visited_, other.start_visited_);
    return *this;
}

// Releases the chain one transition at a time: letting the shared pointers unwind it
// would recurse once per transition, too deep for the long paths of big circuits.
FSM_context::~FSM_context() {
    while (last_ && last_.use_count() == 1) {
        std::shared_ptr<transition> previous = std::move(last_->previous);
        last_ = std::move(previous);
    }
}

void FSM_context::define_manager(bddpp_manager* manager) {
    manager_ = manager;
    start_visited_ = manager->Bdd_zero();
}

void FSM_context::add_state(const bdd& state) {
    start_ = state;
    start_visited_ = manager_->Bdd_or(start_visited_, state);
}

void FSM_context::add_trans(const bdd& input, const bdd& output, const bdd& next) {
    last_ = std::make_shared<transition>(
        transition{std::move(last_), input, output, next, bdd(), std::string()});
    ++transition_count_;
}

const bdd& FSM_context::visited() const {
    if (!last_) {
        return start_visited_;
    }
    if (last_->visited.empty()) {
        // Unions are kept in the shared transitions, so only the missing ones are made.
        std::vector<transition*> missing;
        for (transition* step = last_.get(); step != nullptr && step->visited.empty();
             step = step->previous.get()) {
            missing.push_back(step);
        }
        bdd states = missing.back()->previous ? missing.back()->previous->visited : start_visited_;
        for (auto step = missing.rbegin(); step != missing.rend(); ++step) {
            states = manager_->Bdd_or(states, (*step)->next);
            (*step)->visited = states;
        }
    }
    return last_->visited;
}

bdd FSM_context::last_state() const {
    return last_ ? last_->next : start_;
}

int FSM_context::state_already_fund(const bdd& s) const {
    return manager_->Bdd_imply(s, visited());
}

void FSM_context::print(std::ostream& out) const {
    path_texts texts;
    print(out, texts);
}

void FSM_context::print(std::ostream& out, path_texts& texts) const {
    std::vector<transition*> path;
    for (transition* step = last_.get(); step != nullptr; step = step->previous.get()) {
        path.push_back(step);
    }
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        std::string& line = (*step)->line;
        if (line.empty()) {
            line = "- " + texts.of(*manager_, (*step)->input) + "  ---> ";
            if (!manager_->Bdd_is_zero_tautologic((*step)->output)) {
                line += texts.of(*manager_, (*step)->output);
            }
            line += " ::";
        }
        out << line << '\n';
    }
}
