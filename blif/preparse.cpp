// The first pass of a load: declarations from the word scan, the check that inputs and
// outputs are disjoint, and the declaration table that creates the model's variables.
#include <algorithm>
#include <iostream>
#include <iterator>

#include "automaton/automaton.h"
#include "automaton/declarations.h"
#include "blif/parser.h"
#include "blif/preparse_scan.h"

namespace {

void report_overlap(const std::list<std::string>& overlap) {
    std::cerr << "PARSING ERROR: sets of inputs and outputs are not exclusive !" << std::endl;
    std::cerr << " --> Found Signal(s): {";
    const char* separator = "";
    for (const std::string& name : overlap) {
        std::cerr << separator << name;
        separator = ",";
    }
    std::cerr << "}" << std::endl << std::endl;
}

} // namespace

int class_blif_parser::preparse(const char* path) {
    const blif_declaration_scan scan = scan_declarations(path);

    std::list<std::string> overlap;
    std::set_intersection(scan.inputs.begin(), scan.inputs.end(), scan.outputs.begin(),
                          scan.outputs.end(), std::back_inserter(overlap));
    if (!overlap.empty()) {
        report_overlap(overlap);
        preparse_ok = 0;
        return 1;
    }

    roles = assign_signal_roles(scan);
    if (roles.refusal.empty()) {
        declarations = std::make_unique<b_autom_dec>(roles.register_vars, roles.next_state_vars,
                                                     roles.inputs, roles.outputs, roles.locals);
        initial_values.assign(roles.register_vars.size(), 0);
    }
    preparse_ok = 1;
    return 1;
}
