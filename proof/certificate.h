// The check every proof passes before it is reported: its invariant, a set of clauses over
// the registers, is checked with a fresh solver against the model's own equations (the
// decision diagrams, encoded anew): every initial state satisfies it, every transition from
// a state that satisfies it leads to such a state, and no such state gives the output the
// value asked about.
#pragma once

#include <vector>

class b_automaton;

struct register_literal {
    int register_number;
    bool value; // the literal holds when the register has this value
};
using invariant_clause = std::vector<register_literal>;

// Throws proof_internal_error, saying which condition failed, unless the clauses hold in
// every initial state and after every transition from a state that satisfies them.
void check_inductive(b_automaton& automaton, const std::vector<invariant_clause>& clauses);

// Throws proof_internal_error, saying which condition failed, unless the clauses form an
// inductive invariant under which output `output` never takes `value`.
void check_invariant(b_automaton& automaton, const std::vector<invariant_clause>& invariant,
                     int output, bool value);
