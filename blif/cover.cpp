// Conversion of a `.names` cover into the BDD of its output, filed in the forest.
#include "blif/cover.h"

#include <iostream>
#include <vector>

#include "base/process.h"
#include "bdd/bdd.h"
#include "expr/expression.h"
#include "expr/wood.h"

void class_equation_blif::add_vars(const std::list<std::string>& names) {
    if (&names != &vars)
        vars = names;
}

void class_equation_blif::add_pla(const cover_rows& rows) {
    if (&rows != &pla)
        pla = rows;
}

namespace {

// The product of one row's input literals. A row shorter than the name list leaves its
// missing inputs as don't-cares; a row longer than it ends the process.
bdd row_product(bddpp_manager& manager, const std::vector<std::string>& names,
                const cover_row& row) {
    const std::size_t inputs = names.size() - 1;
    bdd product = manager.Bdd_one();
    std::size_t column = 0;
    for (int value : row) {
        if (column == names.size()) {
            std::cerr << "error in blif definition about " << names.back() << " variable"
                      << std::endl;
            end_process(1);
        }
        if (column < inputs && value != 2) {
            const bdd literal = manager.Bdd_var_by_name(names[column]);
            product = manager.Bdd_and(product, value == 1 ? literal : manager.Bdd_not(literal));
        }
        ++column;
    }
    return product;
}

// A row's output value is its value in the last column; a row without one counts as 1.
bool is_off_row(const cover_row& row, std::size_t width) {
    return row.size() == width && row.back() == 0;
}

} // namespace

// A cover lists either its ON rows (output 1 or -) or its OFF rows (output 0). A cover that
// mixes both is read as ON AND NOT OFF: the OFF rows cut their points out of the ON rows.
Bddexpression* class_equation_blif::bddexpression_convert(Bddexpressionwood* wood) {
    bddpp_manager& manager = *wood->manager_associe();
    const std::vector<std::string> names(vars.begin(), vars.end());
    const std::string& output = names.back();

    bdd on_set = manager.Bdd_zero();
    bdd off_set = manager.Bdd_zero();
    bool has_on_rows = false;
    bool has_off_rows = false;
    for (const cover_row& row : pla) {
        const bdd product = row_product(manager, names, row);
        if (is_off_row(row, names.size())) {
            off_set = manager.Bdd_or(off_set, product);
            has_off_rows = true;
        } else {
            on_set = manager.Bdd_or(on_set, product);
            has_on_rows = true;
        }
    }

    bdd function = on_set;
    if (has_off_rows && !has_on_rows) {
        function = manager.Bdd_not(off_set);
    } else if (has_off_rows) {
        std::cerr << "warning: the cover of " << output
                  << " mixes rows with output 0 and 1; it is read as ON rows AND NOT OFF rows"
                  << std::endl;
        function = manager.Bdd_and(on_set, manager.Bdd_not(off_set));
    }

    const bool output_declared = manager.Index_var_by_name(output) >= 0;
    auto* expression =
        new Bddexpression(output, wood, manager.Bdd_var_by_name(output), function, 0, 0);
    if (output_declared)
        return expression;
    delete expression;
    return nullptr;
}
