// Functions as text: path covers (modes 0 and 1), products and sums written with the
// caller's operator strings, the indented structure dump and the diagnostic form.
#include "base/process.h"
#include "bdd/manager.h"

#include <iostream>
#include <vector>

// Turns functions into lists of products and those into text. The mode picks the cover: disjoint
// paths, the same paths shortened and thinned out, or the cover built from primes; an unknown mode
// falls back to the paths. The text of a whole sum is remembered under the node, sign, mode and
// operator strings, so a repeated request skips the cover. The structure dump works on the nodes
// themselves and depends on the marks and incremental ids kept in the manager's scratch data,
// which have to be prepared before the recursion starts.
void bddpp_manager::Bdd_sop(const bdd& f, std::list<bdd>& list, int mode) {
    if (f.manager() != this) {
        std::cerr << "ERROR in bddpp_manager::Bdd_sop():\n   bdd : " << f
                  << ", is not allocated or associated with a bad BDD manager...\n";
        end_process(1);
    }
    if (mode == 1) {
        Bdd_sop_1(f, list);
    } else if (mode == 2) {
        Bdd_sop_2(f, list);
    } else {
        Bdd_sop_0(f, list);
    }
}

// Takes one satisfying path at a time and cuts it out of what remains, so the products are
// disjoint and the remainder shrinks until it is FALSE. For a + b with a on top this gives a, then
// !a.b. FALSE gives an empty list, unlike Bdd_sop_1, which lists the constant itself.
void bddpp_manager::Bdd_sop_0(const bdd& f, std::list<bdd>& list) {
    list.clear();
    if (Bdd_is_one_tautologic(f)) {
        list.push_back(f);
        return;
    }
    bdd remainder = f;
    while (!Bdd_is_zero_tautologic(remainder)) {
        bdd path = Bdd_satisfy(remainder);
        list.push_back(path);
        remainder = Bdd_and(remainder, Bdd_not(path));
    }
}

void bddpp_manager::Bdd_sop_1(const bdd& f, std::list<bdd>& list) {
    list.clear();
    if (f.node() == constant_) {
        list.push_back(f);
        return;
    }
    Bdd_sop_0(f, list);
    std::vector<int> present(number_of_variables_);
    std::vector<bdd> expanded;
    for (const bdd& path : list) {
        bdd product = path;
        Present_variables(path, present.data());
        for (long index = 0; index < number_of_variables_; ++index) {
            if (present[index] != 1) {
                continue;
            }
            // Try the product without this variable and keep the shorter form if f is still TRUE
            // everywhere inside it. In a + b the path !a.b loses !a and becomes b; dropping b as
            // well would leave TRUE, under which f is not constant, so b stays. Since literals are
            // only removed, the variables noted from the original path cover all that can still be
            // there.
            bdd candidate = Bdd_exist(product, Bdd_var_by_index(index));
            if (Bdd_is_one_tautologic(Bdd_reduce(f, candidate))) {
                product = candidate;
            }
        }
        expanded.push_back(product);
    }
    // Drops products the others make redundant, one at a time and with immediate effect. Of two
    // equal products the first becomes FALSE, and the second then survives because the sum without
    // it no longer reaches f.
    for (std::size_t j = 0; j < expanded.size(); ++j) {
        bdd others = Bdd_zero();
        for (std::size_t k = 0; k < expanded.size(); ++k) {
            if (k != j) {
                others = Bdd_or(others, expanded[k]);
            }
        }
        if (Bdd_equiv(others, f)) {
            expanded[j] = Bdd_zero();
        }
    }
    list.clear();
    for (const bdd& product : expanded) {
        if (!Bdd_is_zero_tautologic(product)) {
            list.push_back(product);
        }
    }
}

// Expects f to be a product or a constant. Constants are answered first because a literal vector
// cannot express them: Bdd_node_to_literals stops with an error on TRUE and leaves FALSE without
// literals. With " . " and "!" the literals 0, 2, 1 for a, b, c give "!a . c".
std::string bddpp_manager::Print_product_to_String_pref_suff(const char* and_text,
                                                             const char* not_text,
                                                             const char* not_close, const bdd& f,
                                                             const char* prefix,
                                                             const char* suffix) {
    if (Bdd_is_zero_tautologic(f)) {
        return "0";
    }
    if (Bdd_is_one_tautologic(f)) {
        return "1";
    }
    std::vector<int> literals(number_of_variables_);
    Bdd_to_literals(f, literals.data());
    std::string text;
    bool first = true;
    for (long index = 0; index < number_of_variables_; ++index) {
        if (literals[index] == 2) {
            continue;
        }
        if (!first) {
            text += and_text;
        }
        first = false;
        if (literals[index] == 0) {
            text += not_text;
        }
        text += prefix;
        // Literals are stored by position in the variable order, names by variable id, hence the
        // translation.
        text += names_[id_of_index_[index]];
        text += suffix;
        if (literals[index] == 0) {
            text += not_close;
        }
    }
    return text;
}

std::string bddpp_manager::Print_sop_to_String_pref_suff(const char* or_text, const char* and_text,
                                                         const char* not_text,
                                                         const char* not_close, const bdd& f,
                                                         const char* prefix, const char* suffix,
                                                         int mode) {
    // The key holds the bare address of the node and no reference, so an entry is meaningful only
    // as long as that address stands for the same function.
    const bdd_node* node = f.node();
    std::string key(reinterpret_cast<const char*>(&node), sizeof node);
    key += static_cast<char>(f.link() > 0);
    key += static_cast<char>(mode);
    for (const char* part : {or_text, and_text, not_text, not_close, prefix, suffix}) {
        key += part;
        // The terminator keeps the parts apart: without it "a" followed by "bc" would make the
        // same key as "ab" followed by "c".
        key += '\0';
    }
    auto known = sop_texts_.find(key);
    if (known != sop_texts_.end()) {
        return known->second;
    }
    std::list<bdd> products;
    Bdd_sop(f, products, mode);
    std::string text;
    for (const bdd& product : products) {
        if (!text.empty()) {
            text += or_text;
        }
        text += Print_product_to_String_pref_suff(and_text, not_text, not_close, product, prefix,
                                                  suffix);
    }
    // The path cover of FALSE has no products, and an empty sum is written as 0.
    if (products.empty()) {
        text = "0";
    }
    // At 262144 texts the whole store is emptied and its byte count restarts from zero.
    constexpr std::size_t text_bound = std::size_t{1} << 18;
    if (sop_texts_.size() >= text_bound) {
        sop_texts_.clear();
        text_bytes_ = 0;
    }
    // An estimate of the entry's size, taken before the next line moves both strings away and
    // their capacities with them.
    text_bytes_ += 2 * sizeof(std::string) + 4 * sizeof(void*) + key.capacity() + text.capacity();
    return sop_texts_.emplace(std::move(key), std::move(text)).first->second;
}

void bddpp_manager::Print_sop(const char* or_text, const char* and_text, const char* not_text,
                              const char* not_close, std::ostream& stream, const bdd& f, int mode) {
    stream << Print_sop_to_String_pref_suff(or_text, and_text, not_text, not_close, f, "", "",
                                            mode);
}

void Print_debug_bdd(std::ostream& stream, const bdd& f) {
    bddpp_manager* manager = f.manager();
    if (f.node() == nullptr || manager == nullptr || !manager->owns(f.node())) {
        return;
    }
    manager->Print_sop(" + ", " . ", "!", "", stream, f, 0);
}

namespace {
void blanks(std::ostream& stream, int count) {
    for (int i = 0; i < count; ++i) {
        stream << ' ';
    }
}
} // namespace

void bddpp_manager::dump_node(std::ostream& stream, bdd_node* node, int indentation) {
    // The constant has no variable name to look up, so it gets an empty one.
    const std::string& name = node == constant_ ? std::string() : names_[node->variable_id];
    auto where = [this, node](std::ostream& out) -> std::ostream& {
        return out << " (node: " << incremental_id_of(node) << ",index: " << variable_index_of(node)
                   << ")" << std::endl;
    };
    blanks(stream, indentation);
    // A shared node is written out once and afterwards referred to by its id. Constants and plain
    // variables return before the mark is set, so they are printed in full at every occurrence.
    if (mark_of(node) != 0) {
        stream << "already found node: " << incremental_id_of(node) << std::endl;
        return;
    }
    if (node == constant_) {
        where(stream << "1");
        return;
    }
    if (node->then_child() == constant_ && node->else_child() == constant_ &&
        node->else_link_type == -1) {
        where(stream << name);
        return;
    }
    scratch_of(node).mark = 1;
    where(stream << "if " << name);
    dump_node(stream, node->then_child(), indentation + 2);
    blanks(stream, indentation);
    stream << "else (not " << name << ")" << std::endl;
    // An else edge of type 1 leads to the child as it stands; otherwise the child is inverted and
    // its dump is wrapped in not( ).
    if (node->else_link_type == 1) {
        dump_node(stream, node->else_child(), indentation + 2);
        return;
    }
    blanks(stream, indentation + 2);
    stream << "not(" << std::endl;
    dump_node(stream, node->else_child(), indentation + 6);
    blanks(stream, indentation + 2);
    stream << "   )" << std::endl;
}

void bddpp_manager::Print_bdd_structure(std::ostream& stream, const bdd& f) {
    // Numbering uses the same marks as the dump. They are cleared before it so that all nodes get
    // an id, and again after it, or dump_node would report the root as already found.
    Bdd_clear_marks(f.node());
    Bdd_incremental_id(f.node(), 0);
    Bdd_clear_marks(f.node());
    if (f.link() == 1) {
        dump_node(stream, f.node(), 0);
        return;
    }
    stream << "not(" << std::endl;
    dump_node(stream, f.node(), 5);
    stream << "   )" << std::endl;
}

// Looks at the top variable alone: a product a.b with a on top yields the name of a, and the sign
// of f matters just for the constants.
std::string bddpp_manager::Name_var_by_bdd(const bdd& f) {
    long id = Bdd_if_id(f);
    if (id >= 0 && id < number_of_variables_) {
        return names_[id];
    }
    if (f.node() == constant_) {
        return f.link() == 1 ? "1" : "0";
    }
    std::cerr << "error in bddpp_manager::Name_var_by_bdd()\nbdd defined by: " << f
              << ", is not correct ...\n(typebdd = "
              << (f.node() == nullptr ? -3L : long{f.node()->variable_id}) << ")\n";
    end_process(1);
}

std::ostream& operator<<(std::ostream& stream, const bdd& f) {
    stream << "adr manager= " << static_cast<const void*>(f.manager())
           << ", link type =" << f.link() << ", adr node= " << static_cast<const void*>(f.node())
           << ", ";
    if (f.node() != nullptr) {
        // Stands in for the signature when there is no manager to ask, so that error messages can
        // print a bdd that was never set up.
        std::int64_t signature = f.node()->variable_id < 0 ? -1 : 0;
        if (f.manager() != nullptr) {
            signature = f.manager()->signature_of(f.node());
        }
        stream << "node signature: " << signature;
    }
    return stream;
}
