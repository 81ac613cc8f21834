// The path record of the checks: transitions shared between copies, the union of the
// path's states, and the lines that a path block of the report is made of.
#include "check/context.h"

#include <ostream>
#include <utility>
#include <vector>

#include "bdd/bdd.h"

FSM_context& FSM_context::operator=(FSM_context other) noexcept {
    std::swap(start_, other.start_);
    std::swap(last_, other.last_);
    std::swap(transition_count_, other.transition_count_);
    std::swap(manager_, other.manager_);
    std::swap(visited_, other.visited_);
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
    visited_ = manager->Bdd_zero();
}

void FSM_context::add_state(const bdd& state) {
    start_ = state;
    visited_ = manager_->Bdd_or(visited_, state);
}

void FSM_context::add_trans(const bdd& input, const bdd& output, const bdd& next) {
    last_ = std::make_shared<transition>(transition{std::move(last_), input, output, next});
    ++transition_count_;
    visited_ = manager_->Bdd_or(visited_, next);
}

bdd FSM_context::last_state() const {
    return last_ ? last_->next : start_;
}

int FSM_context::state_already_fund(const bdd& s) const {
    return manager_->Bdd_imply(s, visited_);
}

void FSM_context::print(std::ostream& out) const {
    std::vector<const transition*> path;
    for (const transition* step = last_.get(); step != nullptr; step = step->previous.get()) {
        path.push_back(step);
    }
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        out << "- ";
        manager_->Print_sop(" or ", " and ", "not ", "", out, (*step)->input, 1);
        out << "  ---> ";
        if (!manager_->Bdd_is_zero_tautologic((*step)->output)) {
            manager_->Print_sop(" or ", " and ", "not ", "", out, (*step)->output, 1);
        }
        out << " ::" << std::endl;
    }
}
