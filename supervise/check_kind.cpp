// The names of the checks and of the methods.
#include "supervise/check_kind.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {
// Entries stand in the order of check_kind, because check_name uses the enumerator's value as the
// index: exists_true is 2 and picks "exists-true". A new check needs its name at the same
// position.
const char* const check_names[] = {
    "always-true",     "always-false",     "exists-true",           "exists-false",
    "exh-exists-true", "exh-exists-false", "backward-always-false",
};

// Searched by name and by value, so the order of rows is free. explore_then_kind has no row:
// method_name gives "" for it and method_named can never return it.
const std::pair<const char*, check_method> method_names[] = {{"explore", check_method::explore},
                                                             {"ic3", check_method::ic3},
                                                             {"bmc", check_method::bmc},
                                                             {"kind", check_method::kind},
                                                             {"auto", check_method::automatic}};
} // namespace

std::string check_name(check_kind check) {
    return check_names[static_cast<int>(check)];
}

const char* method_name(check_method method) {
    const auto found = std::find_if(std::begin(method_names), std::end(method_names),
                                    [method](const auto& named) { return named.second == method; });
    return found == std::end(method_names) ? "" : found->first;
}

// Compares the whole name, case included, so "IC3" gives nothing.
std::optional<check_method> method_named(const std::string& name) {
    const auto found = std::find_if(std::begin(method_names), std::end(method_names),
                                    [&name](const auto& named) { return name == named.first; });
    if (found == std::end(method_names)) {
        return std::nullopt;
    }
    return found->second;
}
