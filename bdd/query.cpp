// Read-only questions about functions: cofactors, shapes, dependencies, one satisfying
// path, one implicant, literal vectors, three-valued evaluation and the scratch walks.
#include "base/process.h"
#include "bdd/manager.h"
#include "bdd/node_walk.h"

#include <algorithm>
#include <iostream>
#include <unordered_map>

// Answers questions by walking down from a link and a node, which together name a function: link
// -1 inverts what the node stands for, and the constant node is TRUE with link 1 and FALSE with
// -1. A then edge leaves the link as it is, while an else edge multiplies it by the node's
// else_link_type. Literal vectors are indexed by position in the variable order and hold 1, 0 or 2
// for a variable that is absent or unknown; supports hold variable ids. Walks over shared nodes
// rely on stamps and marks in the manager's scratch data, and supports are remembered per node.
bdd bddpp_manager::Bdd_then(const bdd& f) {
    return bdd(this, f.link(), f.node()->then_child());
}

// The two signs multiply. A variable's node has the constant on both sides and else_link_type -1:
// read with link 1 its else side is -1, FALSE; read with link -1 it is 1, TRUE.
bdd bddpp_manager::Bdd_else(const bdd& f) {
    return bdd(this, f.link() * f.node()->else_link_type, f.node()->else_child());
}

// Gives the top variable in positive form, whatever the sign of f. A constant has none: it is
// reported as out of range and answered with FALSE, so callers such as the Tdd constructor and
// Bdd_one_implicant deal with constants first.
bdd bddpp_manager::Bdd_if(const bdd& f) {
    const bdd_node* node = f.node();
    long index = node == constant_ || !owns(node) ? -1 : level_of(node);
    if (index < 0 || index >= number_of_variables_) {
        std::cerr << "\ncalling bddpp_manager::Bdd_if() with bdd index= " << index
                  << " :out of range!\n";
        return Bdd_zero();
    }
    return bdd(this, 1, variable_nodes_[f.node()->variable_id]);
}

long bddpp_manager::Bdd_if_id(const bdd& f) {
    if (f.manager() != this || f.node() == nullptr) {
        std::cerr << "Error in bddpp_manager::Bdd_if_id(): bad Bdd manager or bdd not "
                     "initialized!\n";
        return -3;
    }
    return f.node()->variable_id;
}

// The position of the top variable in the order, as opposed to its id. -1 stands for a node
// without a variable, -3 for a bdd that is unset or belongs elsewhere.
long bddpp_manager::Bdd_if_index(const bdd& f) {
    if (f.manager() != this || f.node() == nullptr) {
        std::cerr << "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not "
                     "initialized!\n";
        return -3;
    }
    const bdd_node* node = f.node();
    if (node->variable_id < 0) {
        return -1;
    }
    return owns(node) ? level_of(node) : -3;
}

namespace {
bool is_literal_node(const bdd_node* node, const bdd_node* constant) {
    return node != nullptr && node != constant && node->then_child() == constant &&
           node->else_child() == constant && node->else_link_type == -1;
}
} // namespace

int bddpp_manager::Bdd_is_var(const bdd& f) {
    return is_literal_node(f.node(), constant_) && f.link() == 1;
}

int bddpp_manager::Bdd_is_negvar(const bdd& f) {
    return is_literal_node(f.node(), constant_) && f.link() == -1;
}

// In a product, one side of every node is FALSE, so the walk follows the other side down to the
// constant and gives up where neither side is FALSE. For a.b the else sides of a and b are both
// FALSE and the walk succeeds; for a + b the then side is TRUE and the else side is b, so the
// answer is 0. Both constants count as cubes.
int bddpp_manager::Bdd_is_cube(const bdd& f) {
    int link = f.link();
    const bdd_node* node = f.node();
    while (node != constant_) {
        if (node == nullptr) {
            return 0;
        }
        // The then edge is normal, so the then side is FALSE only for a constant child.
        bool then_false = node->then_child() == constant_ && link == -1;
        int else_link = link * node->else_link_type;
        bool else_false = node->else_child() == constant_ && else_link == -1;
        if (then_false) {
            link = else_link;
            node = node->else_child();
        } else if (else_false) {
            node = node->then_child();
        } else {
            return 0;
        }
    }
    return 1;
}

// True for either constant, FALSE included; the overload with a value tells them apart.
int bddpp_manager::Bdd_is_tautology(const bdd& f) {
    return f.node() == constant_;
}

int bddpp_manager::Bdd_is_tautology(const bdd& f, int value) {
    return value != 0 ? Bdd_is_one_tautologic(f) : Bdd_is_zero_tautologic(f);
}

int bddpp_manager::Bdd_is_one_tautologic(const bdd& f) {
    return f.node() == constant_ && f.link() == 1;
}

int bddpp_manager::Bdd_is_zero_tautologic(const bdd& f) {
    return f.node() == constant_ && f.link() == -1;
}

// A fresh number per walk makes the stamps of earlier walks stale without touching them. When the
// counter wraps to 0, old stamps could match new numbers, so they are all reset and counting
// resumes at 1, which keeps 0 free to mean not visited.
unsigned bddpp_manager::new_walk_stamp() {
    if (++walk_stamp_ == 0) {
        for (node_scratch& scratch : scratch_) {
            scratch.visit_stamp = 0;
        }
        walk_stamp_ = 1;
    }
    return walk_stamp_;
}

// The support is worked out on first request and kept for the node until it is freed; a
// walk stops at nodes that already know theirs, so creating nodes never pays for it.
const std::vector<long>& bddpp_manager::support_of(bdd_node* node) {
    auto known = supports_.find(node);
    if (known != supports_.end()) {
        return known->second;
    }
    std::vector<long> support;
    auto stamp_of = [this](const bdd_node* current) -> unsigned& {
        return scratch_of(current).visit_stamp;
    };
    // The visitor's result says whether to go on below the node. The starting node is not looked
    // up again, as the search above has just missed it.
    visit_once_below(node, new_walk_stamp(), stamp_of, [&](bdd_node* current) {
        if (current == constant_) {
            return false;
        }
        auto below = current == node ? supports_.end() : supports_.find(current);
        if (below != supports_.end()) {
            support.insert(support.end(), below->second.begin(), below->second.end());
            return false;
        }
        support.push_back(current->variable_id);
        return true;
    });
    // Different nodes can carry the same variable, and merged supports overlap. The sorted,
    // duplicate-free order is needed by the binary search in Bdd_node_depends_on and by the merge
    // in exists_common_variables.
    std::sort(support.begin(), support.end());
    support.erase(std::unique(support.begin(), support.end()), support.end());
    // Counted before the vector is moved into the map.
    support_bytes_ += support_entry_bytes(support);
    return supports_.emplace(node, std::move(support)).first->second;
}

// Of v only the top variable counts. The comparison of ids settles the case where it is also on
// top of f, without working out a support.
int bddpp_manager::Bdd_node_depends_on(bdd_node* f, bdd_node* v) {
    if (f == nullptr || v == nullptr || !owns(f) || !owns(v)) {
        std::cerr << "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) "
                     "not initialized!\n";
        return 0;
    }
    if (v->variable_id == f->variable_id) {
        return 1;
    }
    if (f == constant_) {
        return 0;
    }
    const std::vector<long>& support = support_of(f);
    return std::binary_search(support.begin(), support.end(), long{v->variable_id});
}

int bddpp_manager::Bdd_depends_on(const bdd& f, const bdd& v) {
    return Bdd_node_depends_on(f.node(), v.node());
}

std::set<long> bddpp_manager::set_of_id_depend_on(const bdd& f) {
    if (f.manager() != this || f.node() == nullptr) {
        std::cerr << "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad "
                     "manager\n";
        return {};
    }
    const std::vector<long>& support = support_of(f.node());
    return std::set<long>(support.begin(), support.end());
}

std::set<long> bddpp_manager::set_of_index_depend_on(const bdd& f) {
    if (f.manager() != this || f.node() == nullptr) {
        std::cerr << "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad "
                     "manager\n";
        return {};
    }
    std::set<long> indexes;
    for (long id : support_of(f.node())) {
        // Ids come in ascending order but their positions need not; the end hint merely speeds up
        // insertion and the set still orders them.
        indexes.insert(indexes.end(), index_of_id_[id]);
    }
    return indexes;
}

// The caller provides room for number_of_variables_ entries, which are overwritten with 1 at the
// positions f depends on and 0 elsewhere.
void bddpp_manager::Present_variables(const bdd& f, int* vector) {
    std::fill(vector, vector + number_of_variables_, 0);
    for (long id : support_of(f.node())) {
        vector[index_of_id_[id]] = 1;
    }
}

int bddpp_manager::exists_common_variables(const bdd& f, const bdd& g) {
    // This reference is held while the next call may add an entry to supports_, so the container
    // must keep references valid across insertion.
    const std::vector<long>& first = support_of(f.node());
    const std::vector<long>& second = support_of(g.node());
    auto a = first.begin();
    auto b = second.begin();
    // Advances the smaller of two ascending ids until they meet. With {0, 3} and {1, 3} it passes
    // 0, then 1, and stops at 3.
    while (a != first.end() && b != second.end()) {
        if (*a == *b) {
            return 1;
        }
        if (*a < *b) {
            ++a;
        } else {
            ++b;
        }
    }
    return 0;
}

// Tries the then side first and falls back to the else side, returning 1 once TRUE is reached. In
// a reduced diagram just the constant FALSE cannot be satisfied, so a failed then side ends at
// once and writes nothing to the vector. Variables off the path keep what the caller put there.
int bddpp_manager::Bdd_OneSat(bdd_node* node, int link, int* vector) {
    if (node == nullptr) {
        std::cerr << "ERROR: call bddpp_manager::Bdd_OneSat() with null reference\n";
        end_process(1);
    }
    if (node == constant_) {
        return link == 1 ? 1 : 0;
    }
    int index = level_of(node);
    vector[index] = 1;
    if (Bdd_OneSat(node->then_child(), link, vector)) {
        return 1;
    }
    vector[index] = 0;
    return Bdd_OneSat(node->else_child(), link * node->else_link_type, vector);
}

// Presetting 2 leaves variables off the path out of the product. f must not be FALSE: no entry
// would be set, and the product of no literals is TRUE. Bdd_sop_0 checks for that before calling.
bdd bddpp_manager::Bdd_satisfy(const bdd& f) {
    std::vector<int> literals(number_of_variables_, 2);
    Bdd_OneSat(f.node(), f.link(), literals.data());
    return Literals_to_bdd(literals.data());
}

// Builds a product that implies f by going down one side per variable. Constant sides are decided
// first: a TRUE side ends the product with the literal leading to it, and a FALSE side forces the
// other one. The result need not be prime.
bdd bddpp_manager::Bdd_one_implicant(const bdd& f) {
    if (f.manager() != this) {
        std::cerr << "ERROR in bddpp_manager::Bdd_one_implicant():\n   bdd : " << f
                  << ", is not allocated or associated with a bad BDD manager...\n";
        end_process(1);
    }
    if (Bdd_is_zero_tautologic(f) || Bdd_is_one_tautologic(f)) {
        return f;
    }
    bdd x = Bdd_if(f);
    if (Bdd_is_var(f)) {
        return x;
    }
    if (Bdd_is_negvar(f)) {
        return Bdd_not(x);
    }
    bdd t = Bdd_then(f);
    bdd e = Bdd_else(f);
    if (Bdd_is_one_tautologic(t)) {
        return x;
    }
    if (Bdd_is_zero_tautologic(t)) {
        return Bdd_and(Bdd_not(x), Bdd_one_implicant(e));
    }
    if (Bdd_is_one_tautologic(e)) {
        return Bdd_not(x);
    }
    if (Bdd_is_zero_tautologic(e)) {
        return Bdd_and(x, Bdd_one_implicant(t));
    }
    // With both sides open, the one that depends on fewer variables is taken, to keep the product
    // short; a tie goes to the then side. For a.b + !a.c.d that is 1 against 2, giving a.b.
    if (support_of(e.node()).size() < support_of(t.node()).size()) {
        return Bdd_and(Bdd_not(x), Bdd_one_implicant(e));
    }
    return Bdd_and(x, Bdd_one_implicant(t));
}

void bddpp_manager::Bdd_to_literals(const bdd& f, int* vector) {
    Bdd_node_to_literals(f.link(), f.node(), vector);
}

// Reads a product into a vector of number_of_variables_ entries and relies on f being one, since
// it does not check for FALSE sides. FALSE and a null node leave all entries at 2. For a.!b with a
// on top the link is -1: a's then child is not constant, so a gets 1, and at b the link, still -1,
// gives 0.
void bddpp_manager::Bdd_node_to_literals(int link, bdd_node* node, int* vector) {
    std::fill(vector, vector + number_of_variables_, 2);
    if (node == nullptr) {
        std::cerr << "Warning: bddpp_manager::Bdd_node_to_literals() call with a NULL bdd node !\n";
        return;
    }
    if (node == constant_ && link == 1) {
        std::cerr << "ERROR in  bddpp_manager::Bdd_node_to_literals() :\n"
                  << "constant 1 is not a literal ...\n";
        end_process(1);
    }
    while (node != constant_) {
        int index = level_of(node);
        // The last literal of the product; the link collected on the way down decides its sign.
        if (node->then_child() == constant_ && node->else_child() == constant_) {
            vector[index] = link == 1 ? 1 : 0;
            return;
        }
        // A constant then side above further literals has to be the FALSE one in a product, so the
        // variable appears negated and the walk goes on through the else edge with its sign.
        if (node->then_child() == constant_) {
            vector[index] = 0;
            link *= node->else_link_type;
            node = node->else_child();
        } else {
            vector[index] = 1;
            node = node->then_child();
        }
    }
}

// Entries other than 0 and 1 are skipped, so a vector full of 2 gives TRUE.
bdd bddpp_manager::Literals_to_bdd(const int* vector) {
    bdd result = Bdd_one();
    for (long index = 0; index < number_of_variables_; ++index) {
        if (vector[index] == 1) {
            result = Bdd_and(result, Bdd_var_by_index(index));
        } else if (vector[index] == 0) {
            result = Bdd_and(result, Bdd_not(Bdd_var_by_index(index)));
        }
    }
    return result;
}

namespace {
// Value 1, 0 or 2 (depends on unknowns) of a node read normally; inverting a function
// swaps 1 and 0 and keeps 2. Nodes met again under unknowns are answered from memory.
class three_valued_evaluation {
public:
    three_valued_evaluation(const bddpp_manager& manager, const int* vector)
        : manager_(manager), constant_(manager.constant_node()), variables_(manager.nb_vars()),
          vector_(vector) {}

    // Follows known variables in a loop and recurses just at unknown ones. Any entry other than 1
    // and 2 is read as 0.
    int value(int link, const bdd_node* node) {
        while (node != constant_) {
            long index = node == nullptr ? -3 : manager_.variable_index_of(node);
            if (index < 0 || index >= variables_) {
                std::cerr << "error in bddpp_manager::Bdd_eval(): unknown bdd type ...\n";
                end_process(1);
            }
            int entry = vector_[index];
            if (entry == 2) {
                // The remembered value is for the node read normally, so one entry serves both
                // signs and the link is applied afterwards.
                return read_through(link, both_sides(node));
            }
            if (entry == 1) {
                node = node->then_child();
            } else {
                link *= node->else_link_type;
                node = node->else_child();
            }
        }
        return link == 1 ? 1 : 0;
    }

private:
    static int read_through(int link, int normal_value) {
        return link == 1 || normal_value == 2 ? normal_value : 1 - normal_value;
    }

    int both_sides(const bdd_node* node) {
        auto known = done_.find(node);
        if (known != done_.end()) {
            return known->second;
        }
        int when_true = value(1, node->then_child());
        int when_false = value(node->else_link_type, node->else_child());
        // An unknown variable does not matter when both sides agree; 1 against 0, or a 2 on one
        // side, gives 2. Remembered results hold for a single vector, which is why each evaluation
        // starts with its own object.
        int result = when_true == when_false ? when_true : 2;
        done_.emplace(node, result);
        return result;
    }

    const bddpp_manager& manager_;
    const bdd_node* constant_;
    int variables_;
    const int* vector_;
    std::unordered_map<const bdd_node*, int> done_;
};
} // namespace

int bddpp_manager::Bdd_eval_for_literal(const bdd& f, const int* vector) {
    three_valued_evaluation evaluation(*this, vector);
    return evaluation.value(f.link(), f.node());
}

void bddpp_manager::Bdd_clear_marks(bdd_node* node) {
    if (node == nullptr) {
        return;
    }
    // Each node below is cleared once, whatever the number of paths to it.
    auto stamp_of = [this](const bdd_node* current) -> unsigned& {
        return scratch_of(current).visit_stamp;
    };
    visit_once_below(node, new_walk_stamp(), stamp_of, [this](bdd_node* current) {
        scratch_of(current).mark = 0;
        // Stops below the constant and at nodes that are not the manager's own, whose children are
        // left alone.
        return owns(current) && current->variable_id >= 0 &&
               level_of(current) < number_of_variables_;
    });
}

void bddpp_manager::Bdd_global_clear_marks() {
    for (node_scratch& scratch : scratch_) {
        scratch.mark = 0;
    }
}

// Numbers nodes from next on, a node before its children and the then side before the else side,
// and returns the first unused number. A marked node keeps its number, so marks must be clear
// beforehand and stay set afterwards. For a + b with a on top, starting at 0: the root gets 0, the
// constant 1, the node of b 2, and the result is 3.
long bddpp_manager::Bdd_incremental_id(bdd_node* node, long next) {
    if (node == nullptr) {
        std::cerr << "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!\n";
        return next;
    }
    node_scratch& scratch = scratch_of(node);
    if (scratch.mark != 0) {
        return next;
    }
    scratch.mark = 1;
    scratch.incremental_id = static_cast<int>(next);
    if (node == constant_) {
        return next + 1;
    }
    long after_then = Bdd_incremental_id(node->then_child(), next + 1);
    return Bdd_incremental_id(node->else_child(), after_then);
}
