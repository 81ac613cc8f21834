// bddpp_manager: owner of the nodes and variables of one decision-diagram universe, and
// every operation on its functions (building, querying, printing, prime implicants).
#pragma once

#include "bdd/handle.h"
#include "bdd/node.h"
#include "bdd/op_cache.h"
#include "bdd/unique_table.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class bddpp_manager {
public:
    bddpp_manager();
    // Frees every node; handles of this manager must not outlive it.
    ~bddpp_manager() = default;
    bddpp_manager(const bddpp_manager&) = delete;
    bddpp_manager& operator=(const bddpp_manager&) = delete;

    // Constants and variables.
    bdd Bdd_one();
    bdd Bdd_zero();
    bdd_node* New_node_var_last(const std::string& name);
    bdd New_var_last(const std::string& name);
    bdd Bdd_var_by_id(long id);
    bdd Bdd_var_by_index(long index);
    bdd Bdd_var_by_name(const std::string& name);
    long Index_var_by_name(const std::string& name);
    std::string Name_var_by_index(long index);
    std::string Name_var_by_bdd(const bdd& f);
    int nb_vars() const { return number_of_variables_; }

    // Node table and collection.
    bdd_node* Find_or_create_bdd_node(long index, int then_link, int else_link,
                                      bdd_node* then_child, bdd_node* else_child, int& link);
    // A node built by hand with these fields in this manager's pool; with a variable of 0
    // or more it enters the node table (Map_integrate). Children's counts are left as they are.
    bdd_node* New_node(std::int64_t global_id, long variable_id, int reference_count,
                       int else_link_type, bdd_node* then_child, bdd_node* else_child);
    void Map_integrate(bdd_node* node);
    void Map_suppress(bdd_node* node);
    void Bdd_gc();
    // Collects when the table has grown by a fifth since the last collection (and past a
    // floor): called on entry to the operations on handles, where every function still
    // needed is held by a handle.
    void collect_when_due();
    // While an operation on handles runs its core, a node creation that finds the table
    // due collects too: the core holds its partial results (held_part), and everything
    // else it reads hangs below its operands.
    class collecting_core {
    public:
        explicit collecting_core(bddpp_manager& manager)
            : manager_(manager), was_allowed_(manager.collect_inside_) {
            manager_.collect_inside_ = true;
        }
        ~collecting_core() { manager_.collect_inside_ = was_allowed_; }
        collecting_core(const collecting_core&) = delete;
        collecting_core& operator=(const collecting_core&) = delete;

    private:
        bddpp_manager& manager_;
        bool was_allowed_;
    };
    std::size_t node_count() const { return nodes_.size(); }
    bdd_node* constant_node() const { return constant_; }
    // Bytes held by the node pool, the node table, the computed table, the arrays beside
    // the nodes and the remembered supports and texts: cheap to read at any time.
    std::size_t memory_bytes() const;
    // The computed table and the memories of the rebuilding walks change speed only;
    // switching them off, for comparisons, gives the same nodes with the same global ids.
    void set_cache_enabled(bool enabled);
    bool cache_enabled() const { return cache_.enabled(); }

    // Boolean operations.
    bdd Bdd_not(const bdd& f);
    bdd Bdd_and(const bdd& f, const bdd& g);
    bdd Bdd_or(const bdd& f, const bdd& g);
    bdd Bdd_ite(const bdd& f, const bdd& g, const bdd& h);
    bdd Bdd_ite(int link, long index, const bdd& g, const bdd& h);
    bdd Bdd_xor(const bdd& f, const bdd& g);
    bdd Bdd_xnor(const bdd& f, const bdd& g);
    int Bdd_equiv(const bdd& f, const bdd& g);
    int Bdd_imply(const bdd& f, const bdd& g);
    int Bdds_excl(const bdd& f, const bdd& g);
    bdd Bdd_cube_reduce(const bdd& f, const bdd& k);
    bdd Bdd_exist(const bdd& f, const bdd& v);
    bdd Bdd_compose(const bdd& f, const bdd& v, const bdd& g);
    bdd Bdd_replace_vars(const bdd& f, const long* table);
    bdd Bdd_reduce(const bdd& f, const bdd& k);
    bdd Bdd_keep_first_variables(const bdd& f, long n);

    // Recursive cores: the result is the returned node read through `out`.
    bdd_node* Bdd_and(int a, bdd_node* x, int b, bdd_node* y, int& out);
    bdd_node* Bdd_or(int a, bdd_node* x, int b, bdd_node* y, int& out);
    bdd_node* Bdd_cube_reduce(int link, bdd_node* node, const int* vector, int& out);
    bdd_node* Bdd_cube_reduce(int f_link, bdd_node* f, int k_link, bdd_node* k, int& out);

    // Top variable and cofactors.
    bdd Bdd_then(const bdd& f);
    bdd Bdd_else(const bdd& f);
    bdd Bdd_if(const bdd& f);
    long Bdd_if_id(const bdd& f);
    long Bdd_if_index(const bdd& f);

    // Shape tests.
    int Bdd_is_var(const bdd& f);
    int Bdd_is_negvar(const bdd& f);
    int Bdd_is_cube(const bdd& f);
    int Bdd_is_tautology(const bdd& f);
    int Bdd_is_tautology(const bdd& f, int value);
    int Bdd_is_one_tautologic(const bdd& f);
    int Bdd_is_zero_tautologic(const bdd& f);

    // Dependencies.
    int Bdd_node_depends_on(bdd_node* f, bdd_node* v);
    int Bdd_depends_on(const bdd& f, const bdd& v);
    std::set<long> set_of_id_depend_on(const bdd& f);
    std::set<long> set_of_index_depend_on(const bdd& f);
    void Present_variables(const bdd& f, int* vector);
    int exists_common_variables(const bdd& f, const bdd& g);

    // Satisfaction, implicants and literal vectors.
    int Bdd_OneSat(bdd_node* node, int link, int* vector);
    bdd Bdd_satisfy(const bdd& f);
    bdd Bdd_one_implicant(const bdd& f);
    void Bdd_to_literals(const bdd& f, int* vector);
    void Bdd_node_to_literals(int link, bdd_node* node, int* vector);
    bdd Literals_to_bdd(const int* vector);
    int Bdd_eval_for_literal(const bdd& f, const int* vector);

    // Scratch walks.
    void Bdd_clear_marks(bdd_node* node);
    void Bdd_global_clear_marks();
    long Bdd_incremental_id(bdd_node* node, long next);

    // What the manager keeps beside each of its nodes.
    bool owns(const bdd_node* node) const { return nodes_.owns(node); }
    std::int64_t global_id_of(const bdd_node* node) const { return nodes_.global_id(node); }
    // -1 for the constant node, -3 for a node of no manager.
    long variable_index_of(const bdd_node* node) const;
    std::int64_t signature_of(const bdd_node* node) const;
    int incremental_id_of(const bdd_node* node) { return scratch_of(node).incremental_id; }
    int mark_of(const bdd_node* node) { return scratch_of(node).mark; }

    // Sums of products and text.
    void Bdd_sop(const bdd& f, std::list<bdd>& list, int mode);
    void Bdd_sop_0(const bdd& f, std::list<bdd>& list);
    void Bdd_sop_1(const bdd& f, std::list<bdd>& list);
    void Bdd_sop_2(const bdd& f, std::list<bdd>& list);
    std::string Print_product_to_String_pref_suff(const char* and_text, const char* not_text,
                                                  const char* not_close, const bdd& f,
                                                  const char* prefix, const char* suffix);
    std::string Print_sop_to_String_pref_suff(const char* or_text, const char* and_text,
                                              const char* not_text, const char* not_close,
                                              const bdd& f, const char* prefix, const char* suffix,
                                              int mode);
    void Print_sop(const char* or_text, const char* and_text, const char* not_text,
                   const char* not_close, std::ostream& stream, const bdd& f, int mode);
    void Print_bdd_structure(std::ostream& stream, const bdd& f);

    // Prime implicants.
    void Bdd_prime_implicants(const bdd& f, std::list<bdd>& list);
    void Bdd_essential_implicants(const bdd& f, std::list<bdd>& essential, std::list<bdd>& others);

private:
    // Numbers and marks of the walks, by node slot; made on the first walk.
    struct node_scratch {
        int incremental_id = 0;
        unsigned visit_stamp = 0; // private stamp of the walks that meet each node once
        signed char mark = 0;     // mark of the printing walks (0 = clear)
    };
    // A node of no manager gets a throwaway record.
    node_scratch& scratch_of(const bdd_node* node) {
        if (!owns(node)) {
            foreign_scratch_ = node_scratch{};
            return foreign_scratch_;
        }
        std::uint32_t slot = nodes_.slot_of(node);
        if (slot >= scratch_.size()) {
            scratch_.resize(nodes_.slots_used());
        }
        return scratch_[slot];
    }
    // The index of the variable that a node of this manager tests: the recursions read it.
    int level_of(const bdd_node* node) const { return index_of_id_[node->variable_id]; }
    bdd_node* find_or_add(int index, int relative_else_link, bdd_node* then_child,
                          bdd_node* else_child);
    void forget_support(const bdd_node* node);
    static std::size_t support_entry_bytes(const std::vector<long>& support) {
        return 4 * sizeof(void*) + sizeof(support) + support.capacity() * sizeof(long);
    }

    linked_node conjoin(linked_node x, linked_node y, bool disjunction);
    linked_node cofactor_by_cube(bdd_node* f, linked_node k);
    linked_node cofactor_by_vector(bdd_node* f, const int* vector,
                                   std::unordered_map<bdd_node*, linked_node>& done);
    // The node of the two parts at this index; an operand at that index, in the node table
    // with exactly these parts, is returned as it is.
    linked_node make_node(int index, linked_node then_part, linked_node else_part,
                          std::initializer_list<linked_node> operands);
    [[noreturn]] void report_inconsistent_result(bool disjunction, int result_index, linked_node x,
                                                 linked_node y, linked_node result);
    const std::vector<long>& support_of(bdd_node* node);
    unsigned new_walk_stamp();
    void dump_node(std::ostream& stream, bdd_node* node, int indentation);
    void grow_variable_tables();

    int number_of_variables_ = 0;
    int capacity_ = 16;
    std::int64_t next_global_id_ = 2;
    std::vector<std::string> names_;
    std::vector<bdd_node*> variable_nodes_;
    std::vector<int> index_of_id_;
    std::vector<int> id_of_index_;
    node_table nodes_;
    std::map<std::string, long> name_map_;
    bdd_node* constant_ = nullptr;
    op_cache cache_;
    std::size_t collection_threshold_;
    bool collect_inside_ = false;
    std::vector<node_scratch> scratch_;
    node_scratch foreign_scratch_;
    unsigned walk_stamp_ = 0;
    std::unordered_map<const bdd_node*, std::vector<long>> supports_;
    std::size_t support_bytes_ = 0;
    // Texts made by Print_sop_to_String_pref_suff, keyed by node, link type, mode and the
    // texts asked for: reports write the same functions again and again. Emptied when
    // Bdd_gc frees nodes, whose addresses may then be reused.
    std::unordered_map<std::string, std::string> sop_texts_;
    std::size_t text_bytes_ = 0;
};

// The function as a sum of products with " + ", " . " and "!" (mode 0), for diagnostics.
void Print_debug_bdd(std::ostream& stream, const bdd& f);
// "adr manager= ..., link type =..., adr node= ..., node signature: ..." on one line.
std::ostream& operator<<(std::ostream& stream, const bdd& f);
