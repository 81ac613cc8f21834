// The circuit the SAT-based engines work on: the model's circuit cut down to the
// sequential cone of the literals asked about, with the registers that hold a constant in
// every reachable state replaced by it, and the registers proved equal (or opposite) to
// another replaced by that one, the logic hashed anew. What the engines find there is
// brought back to the model's circuit: runs as choices of all its registers and free
// signals, invariants as clauses over its registers, joined by the constants and
// equivalences they relied on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "proof/aig.h"
#include "proof/certificate.h"
#include "proof/simulation.h"

class sequential_circuit;

class reduced_circuit {
public:
    // `roots`: literals of the original's graph that questions will ask about. The
    // search for equivalent registers gives up past `effort` (proof/register_equivalence.h).
    reduced_circuit(const sequential_circuit& original, const std::vector<aig_literal>& roots,
                    std::uint64_t effort);
    // No reduction: the engines work on the original.
    explicit reduced_circuit(const sequential_circuit& original);
    ~reduced_circuit();
    reduced_circuit(const reduced_circuit&) = delete;
    reduced_circuit& operator=(const reduced_circuit&) = delete;

    // The original itself when nothing could be taken away.
    const sequential_circuit& circuit() const { return *circuit_; }
    // The literal of the reduced graph that stands for a root.
    aig_literal literal(aig_literal root) const;

    // A run of the reduced circuit as a run of the original: the free signals and the
    // registers that start free outside the cone take 0.
    run_choices original_run(const run_choices& run) const;
    // Register numbers of the reduced circuit as the original's.
    int original_register(int k) const { return original_register_[static_cast<std::size_t>(k)]; }
    // Clauses over the reduced circuit's registers as clauses over the original's. An
    // invariant of the reduced circuit is one of the original once joined by the facts.
    std::vector<invariant_clause>
    original_clauses(const std::vector<invariant_clause>& clauses) const;
    // The constants and equivalences the reduction used, as clauses over the original's
    // registers: together they hold in the initial states and after every transition.
    const std::vector<invariant_clause>& facts() const { return facts_; }

    int constant_count() const { return constant_count_; }
    int merged_count() const { return merged_count_; }

private:
    void keep_everything();

    const sequential_circuit& original_;
    std::unique_ptr<sequential_circuit> reduced_;
    const sequential_circuit* circuit_;
    std::vector<aig_literal> literal_of_node_; // by node of the original; unset outside
    std::vector<int> original_register_;
    std::vector<int> original_free_signal_;
    std::vector<invariant_clause> facts_;
    int constant_count_ = 0;
    int merged_count_ = 0;
};
