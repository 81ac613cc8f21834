// Operations composed from the cores: complement, ite, xor, the tests built on them,
// quantification, substitution, renaming, truncation of the order and reduction.
#include "base/process.h"
#include "bdd/manager.h"
#include "bdd/walk_memo.h"

#include <iostream>

// A function and its complement share one node and differ in the sign of the link, so this creates
// no node.
bdd bddpp_manager::Bdd_not(const bdd& f) {
    return bdd(this, -f.link(), f.node());
}

// Computed as (f and g) or (not f and h). Each Bdd_and and Bdd_or may collect before it starts, so
// the intermediate results are kept in handles, whose reference counts protect them.
bdd bddpp_manager::Bdd_ite(const bdd& f, const bdd& g, const bdd& h) {
    bdd not_f = Bdd_not(f);
    bdd f_and_g = Bdd_and(f, g);
    bdd not_f_and_h = Bdd_and(not_f, h);
    return Bdd_or(f_and_g, not_f_and_h);
}

bdd bddpp_manager::Bdd_ite(int link, long index, const bdd& g, const bdd& h) {
    bdd_node* node = nullptr;
    if (index >= 0 && index < number_of_variables_) {
        // The index is a position in the order, which id_of_index_ maps to the variable's id.
        node = variable_nodes_[id_of_index_[index]];
    } else if (index == -1) {
        // Index -1 stands for the constant, so the link alone chooses: 1 gives g, -1 gives h.
        node = constant_;
    } else {
        // The node stays null here, and the first Bdd_and of the ite below ends the process on it.
        std::cerr << "ERROR: abnormal index in bddpp_manager::Bdd_ite()\n";
    }
    return Bdd_ite(bdd(this, link, node), g, h);
}

bdd bddpp_manager::Bdd_xor(const bdd& f, const bdd& g) {
    bdd not_f = Bdd_not(f);
    bdd not_g = Bdd_not(g);
    bdd only_f = Bdd_and(f, not_g);
    bdd only_g = Bdd_and(not_f, g);
    return Bdd_or(only_f, only_g);
}

bdd bddpp_manager::Bdd_xnor(const bdd& f, const bdd& g) {
    return Bdd_not(Bdd_xor(f, g));
}

int bddpp_manager::Bdd_equiv(const bdd& f, const bdd& g) {
    return Bdd_is_one_tautologic(Bdd_xnor(f, g));
}

int bddpp_manager::Bdd_imply(const bdd& f, const bdd& g) {
    return Bdd_is_one_tautologic(Bdd_or(Bdd_not(f), g));
}

int bddpp_manager::Bdds_excl(const bdd& f, const bdd& g) {
    return Bdd_is_zero_tautologic(Bdd_and(f, g));
}

// The disjunction of both cofactors of f. A negated v only swaps the two, so either sign gives the
// same result; when v is no literal, or f does not depend on it, f comes back unchanged.
bdd bddpp_manager::Bdd_exist(const bdd& f, const bdd& v) {
    if (!(Bdd_is_var(v) || Bdd_is_negvar(v)) || !Bdd_depends_on(f, v)) {
        return f;
    }
    bdd not_v = Bdd_not(v);
    bdd when_v = Bdd_cube_reduce(f, v);
    bdd when_not_v = Bdd_cube_reduce(f, not_v);
    return Bdd_or(when_not_v, when_v);
}

namespace {
// f with g put in place of the variable at `index`, rebuilt node by node through ite.
bdd compose_below(bddpp_manager& manager, const bdd& f, long index, const bdd& g, walk_memo& done) {
    if (f.node() == manager.constant_node()) {
        return f;
    }
    if (const bdd* known = done.find(f)) {
        return *known;
    }
    bdd then_part = compose_below(manager, manager.Bdd_then(f), index, g, done);
    bdd else_part = compose_below(manager, manager.Bdd_else(f), index, g, done);
    long top = manager.Bdd_if_index(f);
    // The parts go through ite and not straight into a node, because g may depend on variables
    // that stand above `top` in the order.
    bdd result = top == index ? manager.Bdd_ite(g, then_part, else_part)
                              : manager.Bdd_ite(1, top, then_part, else_part);
    done.store(f, result);
    return result;
}

// The table maps an old index to a new one and needs an entry for each index met in f. It is read
// for f's own nodes only, so the renaming is simultaneous: with {1, 0}, x0 and not x1 becomes x1
// and not x0. It need not keep the order, since ite rebuilds the result.
bdd rename_below(bddpp_manager& manager, const bdd& f, const long* table, walk_memo& done) {
    if (f.node() == manager.constant_node()) {
        return f;
    }
    if (const bdd* known = done.find(f)) {
        return *known;
    }
    bdd replacement = manager.Bdd_var_by_index(table[manager.Bdd_if_index(f)]);
    bdd else_part = rename_below(manager, manager.Bdd_else(f), table, done);
    bdd then_part = rename_below(manager, manager.Bdd_then(f), table, done);
    bdd result = manager.Bdd_ite(replacement, then_part, else_part);
    done.store(f, result);
    return result;
}

bdd keep_first_below(bddpp_manager& manager, const bdd& f, long n, walk_memo& done) {
    if (f.node() == manager.constant_node()) {
        return f;
    }
    long top = manager.Bdd_if_index(f);
    if (top >= n) {
        // What lies from index n on becomes one, while constants reached earlier stay as they are.
        // With n = 1, x0 and x1 becomes x0: the then part, x1, turns into one and the else part
        // stays zero.
        return manager.Bdd_one();
    }
    if (const bdd* known = done.find(f)) {
        return *known;
    }
    bdd then_part = keep_first_below(manager, manager.Bdd_then(f), n, done);
    bdd else_part = keep_first_below(manager, manager.Bdd_else(f), n, done);
    bdd result = manager.Bdd_ite(1, top, then_part, else_part);
    done.store(f, result);
    return result;
}
} // namespace

bdd bddpp_manager::Bdd_compose(const bdd& f, const bdd& v, const bdd& g) {
    if (!Bdd_is_var(v)) {
        std::cerr << "Warning in bddpp_manager::Bdd_compose(): second parametre is not a "
                     "variable!\n";
        return Bdd_zero();
    }
    // The memo lasts for one call, because its results hold only for this variable and this g.
    walk_memo done(cache_enabled());
    return compose_below(*this, f, Bdd_if_index(v), g, done);
}

bdd bddpp_manager::Bdd_replace_vars(const bdd& f, const long* table) {
    walk_memo done(cache_enabled());
    return rename_below(*this, f, table, done);
}

bdd bddpp_manager::Bdd_keep_first_variables(const bdd& f, long n) {
    walk_memo done(cache_enabled());
    return keep_first_below(*this, f, n, done);
}

bdd bddpp_manager::Bdd_reduce(const bdd& f, const bdd& k) {
    if (!exists_common_variables(f, k)) {
        return f;
    }
    if (Bdd_is_cube(k)) {
        return Bdd_cube_reduce(f, k);
    }
    // For a k that is no cube, f is reduced by one path of k after another and the results are
    // conjoined, starting from one. The outcome is one exactly when f is one on all these paths.
    // If k is x0 or x1, the paths may be x0, then not x0 and x1.
    bdd result = Bdd_one();
    bdd remainder = k;
    while (!Bdd_is_zero_tautologic(remainder)) {
        bdd path = Bdd_satisfy(remainder);
        if (!Bdd_is_cube(path)) {
            std::cerr << "ERREUR sur !!!\n";
            Print_bdd_structure(std::cerr, path);
            end_process(1);
        }
        result = Bdd_and(result, Bdd_cube_reduce(f, path));
        // Taking the path out of the remainder is what moves the loop on to another path and
        // finally ends it at zero.
        remainder = Bdd_and(remainder, Bdd_not(path));
    }
    return result;
}
