// trelvane-check: checks outputs of a BLIF model from scripts and CI, without a window.
#include <iostream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/runner.h"

int main(int argc, char** argv) {
    parsed_options parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "trelvane-check: " << parsed.error << "\nTry 'trelvane-check --help'.\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << usage_text();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << version_text();
        return 0;
    }
    return run_batch(parsed.options, std::cout);
}
