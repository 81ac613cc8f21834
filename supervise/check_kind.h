// What a caller asks of a supervised check: which of the seven checks, and by which method.
// The names are those of the batch command's options and of its result lines.
#pragma once

#include <optional>
#include <string>

enum class check_kind {
    always_true,
    always_false,
    exists_true,
    exists_false,
    exh_exists_true,
    exh_exists_false,
    backward_always_false,
};

// The name used on the command line and in the results ("always-true", ...).
std::string check_name(check_kind check);

// How the checks are answered: by exploring the reachable states one at a time, by the
// SAT-based proof engine (proof/: ic3, bmc or kind), or by exploration and IC3 side by
// side, the first complete answer winning (--method auto).
// explore_then_kind is the second lane of auto, never asked for by name: exploration while
// it makes progress, then k-induction (the exhaustive checks explore to the end).
enum class check_method { explore, ic3, bmc, kind, automatic, explore_then_kind };

// The name of a method as --method takes it ("explore", "ic3", "bmc", "kind", "auto").
const char* method_name(check_method method);
// The method of that name; nothing for an unknown name.
std::optional<check_method> method_named(const std::string& name);
