// One `.names` block while it is parsed (its names and cover rows) and its conversion
// into an equation of the model's expression forest.
#pragma once

#include <list>
#include <string>

class Bddexpression;
class Bddexpressionwood;

// One cover row, one entry per column in source order: 0 for `0`, 1 for `1`, 2 for `-`.
using cover_row = std::list<int>;
using cover_rows = std::list<cover_row>;

class class_equation_blif {
public:
    class_equation_blif() = default;
    class_equation_blif(const class_equation_blif&) = default;
    class_equation_blif& operator=(const class_equation_blif&) = default;

    // The names of the `.names` line; the last one is the function's output.
    void add_vars(const std::list<std::string>& names);
    void add_pla(const cover_rows& rows);
    std::list<std::string>& my_vars() { return vars; }

    // Builds the output's function over the forest's variables and files it in the forest.
    // Ends the process with status 1 when a row has more values than the block has names.
    // Returns null when the forest refused the equation (its output is not a variable).
    Bddexpression* bddexpression_convert(Bddexpressionwood* wood);

private:
    std::list<std::string> vars;
    cover_rows pla;
};
