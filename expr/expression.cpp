// Construction, dependencies and printing of one equation.
#include "expr/expression.h"

#include "bdd/manager.h"
#include "expr/wood.h"

#include <utility>

Bddexpression::Bddexpression(std::string name, Bddexpressionwood* wood, bdd var, bdd exp,
                             long early, long late)
    : name(std::move(name)), bdd_var(std::move(var)), bdd_exp(std::move(exp)), early_date(early),
      wood(wood), manager(wood->manager) {
    // Also brings nb_bdd_vars up to date, which the range test on the index below relies on.
    build_normal_dependances();
    wood->learn_expression(this);
    if (bdd_var.empty())
        return;
    long i = manager->Bdd_if_index(bdd_var);
    // The late date is kept in the forest, not in the equation, because copies of a forest share
    // equations. compute_dates overwrites it when it runs.
    if (i >= 0 && i < wood->nb_bdd_vars)
        wood->late_dates[i] = late;
}

// Recomputes the dependencies after bringing the target forest up to date; holders starts at 0, as
// no table holds the copy yet.
Bddexpression::Bddexpression(Bddexpressionwood* wood, Bddexpression& source)
    : name(source.name), bdd_var(source.bdd_var), bdd_exp(source.bdd_exp), w(source.w),
      dependances(source.dependances), early_date(source.early_date), user_type(source.user_type),
      wood(wood), manager(wood->manager) {
    build_normal_dependances();
}

// Takes the dependencies as they are, without asking the manager or updating the forest, since the
// right member is the same.
Bddexpression::Bddexpression(const Bddexpression& source, Bddexpressionwood* wood)
    : name(source.name), bdd_var(source.bdd_var), bdd_exp(source.bdd_exp), w(source.w),
      dependances(source.dependances), early_date(source.early_date), user_type(source.user_type),
      wood(wood), manager(source.manager) {}

// Changes this set only. The forest's users sets do not follow, so whoever changes bdd_exp in a
// forest must update them as well.
void Bddexpression::internal_build_dependances() {
    dependances = manager->set_of_index_depend_on(bdd_exp);
}

void Bddexpression::build_normal_dependances() {
    wood->update_bdd_vars();
    internal_build_dependances();
}

std::set<long> Bddexpression::set_of_index_used_variables() const {
    std::set<long> used = dependances;
    used.insert(manager->Bdd_if_index(bdd_var));
    return used;
}

int Bddexpression::setUserType(int t) {
    user_type = t;
    return t;
}

std::ostream& operator<<(std::ostream& stream, const Bddexpression& e) {
    stream << "(" << static_cast<const void*>(&e) << ") <" << e.name << "> "
           << "[type:" << e.user_type << "]";
    // An empty handle prints as a dash, two for the right member, and the manager is not asked
    // about it.
    if (e.bdd_var.empty())
        stream << "-";
    else
        stream << e.manager->Name_var_by_bdd(e.bdd_var);
    stream << " = ";
    if (e.bdd_exp.empty())
        stream << "--";
    else
        e.manager->Print_sop(" + ", " * ", "!", "", stream, e.bdd_exp, 1);
    return stream << "  weight: " << e.w << " usertype: " << e.user_type;
}
