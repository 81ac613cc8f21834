// Predecessor generalization by ternary simulation: from one full state and the free values
// of one step, keep only the registers whose values the targets need. Every state that
// agrees with the kept registers makes the targets true under the same free values.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "proof/aig.h"

class sequential_circuit;

class ternary_lifter {
public:
    explicit ternary_lifter(const sequential_circuit& circuit);

    // leaf_value gives the value of every register and free signal the targets read; each
    // target must be true under them. Returns the kept registers as literals of their
    // values (plain when the register holds 1), in increasing order. Throws
    // proof_internal_error when a target is not true.
    std::vector<aig_literal> lift(const std::vector<aig_literal>& targets,
                                  const std::function<bool(std::uint32_t leaf)>& leaf_value);

private:
    static constexpr std::uint8_t unknown = 2;

    std::uint8_t evaluate(std::uint32_t node) const;
    std::uint8_t read(aig_literal literal) const;
    // Makes the register unknown and follows the change; false (with everything restored)
    // when a target lost its value.
    bool try_forget(std::uint32_t leaf);

    const sequential_circuit& circuit_;
    std::vector<std::uint32_t> fanout_start_;
    std::vector<std::uint32_t> fanouts_;
    std::vector<std::uint8_t> values_;
    std::vector<std::uint32_t> cone_stamp_;
    std::vector<std::uint32_t> target_stamp_;
    std::uint32_t stamp_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> changed_;
    std::vector<std::uint32_t> pending_;
};
