// Shared fixture of the engine tests: one manager with the variables x, y, z, w (in that
// order), truth tables, and exact-text helpers for captured streams and death tests.
#pragma once

#include "bdd/bdd.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

class engine : public testing::Test {
protected:
    engine()
        : x(manager.New_var_last("x")), y(manager.New_var_last("y")), z(manager.New_var_last("z")),
          w(manager.New_var_last("w")) {}

    bdd AND(const bdd& a, const bdd& b) { return manager.Bdd_and(a, b); }
    bdd OR(const bdd& a, const bdd& b) { return manager.Bdd_or(a, b); }
    bdd NOT(const bdd& a) { return manager.Bdd_not(a); }

    // Values of f over every assignment of the manager's variables, variable 0 being the
    // most significant bit of the row number.
    std::vector<int> truth_table(const bdd& f) {
        int count = manager.nb_vars();
        std::vector<int> rows;
        std::vector<int> values(count);
        for (int row = 0; row < (1 << count); ++row) {
            for (int i = 0; i < count; ++i) {
                values[i] = (row >> (count - 1 - i)) & 1;
            }
            rows.push_back(manager.Bdd_eval_for_literal(f, values.data()));
        }
        return rows;
    }

    std::vector<int> literals_of(const bdd& f) {
        std::vector<int> values(manager.nb_vars(), -1);
        manager.Bdd_to_literals(f, values.data());
        return values;
    }

    // The text of the operations that refuse a handle of another manager.
    static std::string refusal(const std::string& operation, const bdd& f) {
        std::ostringstream form;
        form << f;
        return "ERROR in bddpp_manager::" + operation + "():\n   bdd : " + form.str() +
               ", is not allocated or associated with a bad BDD manager...\n";
    }

    bddpp_manager manager;
    bdd x, y, z, w;
    bddpp_manager other_manager;
    bdd stranger = other_manager.New_var_last("x");
};

// Runs the action and returns what it wrote on the standard error stream.
inline std::string stderr_of(const std::function<void()>& action) {
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}

// A death-test pattern that matches exactly this text and nothing else.
inline std::string exactly(const std::string& text) {
    std::string pattern = "^";
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + "$";
}

inline std::string address(const void* pointer) {
    std::ostringstream text;
    text << pointer;
    return text.str();
}
