// Models read from BLIF (names in several roles, the bundled examples, small real
// circuits): ic3 and bmc give every output the verdicts of the exploring checks, which the
// check tests hold against brute force.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "blif/load.h"
#include "check/checks.h"
#include "proof/proof_check.h"
#include "proof/session.h"

namespace fs = std::filesystem;

namespace {

using explore_function = int (*)(std::string, b_automaton*, std::list<std::string>, int,
                                 check_run*);

// Each name must be one that proof_check_named knows, since the result of that lookup is
// dereferenced at once.
struct explored_check {
    const char* name;
    explore_function explore;
};

const explored_check explored_checks[] = {
    {"always-true", check_always_true_property},
    {"always-false", check_always_false_property},
    {"exists-true", check_exists_true_property},
    {"exists-false", check_exists_false_property},
    {"backward-always-false", check_backward_always_false_property},
};

// Compares the two engines on every output and check of one model. A model that does not load ends
// only this call, because ASSERT_TRUE returns from the function it stands in, so the caller goes
// on to its next model.
void expect_same_verdicts(const std::string& path) {
    SCOPED_TRACE(path);
    blif_load_result model = load_blif_model(path);
    ASSERT_TRUE(model.loaded) << model.message;
    // The pointer is borrowed: model has to stay alive while the session and the exploring checks
    // use the automaton.
    b_automaton* automaton = model.automaton.get();
    proof_session session(*automaton);
    for (int j = 0; j < automaton->nb_outputs(); ++j) {
        for (const explored_check& check : explored_checks) {
            SCOPED_TRACE(model.output_names[j] + " " + check.name);
            const bool explored = check.explore("/dev/null", automaton, {}, j, nullptr) != 0;
            const proof_check& entry = *proof_check_named(check.name);
            // The session answers whether output j can take entry.value; verdict_of turns that
            // into the verdict of the check, since reaching a value verifies some checks and
            // refutes others.
            const check_verdict ic3 =
                verdict_of(entry, session.answer(j, entry.value, proof_method::ic3));
            // A bounded verdict from ic3 would fail here, as neither expected value matches it:
            // ic3 has to decide every case.
            EXPECT_EQ(ic3, explored ? check_verdict::verified : check_verdict::not_verified);
            const check_verdict bmc =
                verdict_of(entry, session.answer(j, entry.value, proof_method::bmc));
            // Bounded means that bmc found no run within its depth, which settles nothing, so only
            // its decided verdicts are compared.
            if (bmc != check_verdict::bounded) {
                EXPECT_EQ(bmc, ic3);
            }
        }
    }
}

TEST(BlifModels, RolesAgreeWithExploration) {
    // Each model gives a signal more than one role. In fan_out, a feeds two latches with different
    // initial values: r1 = 0 and r2 = 1 make o 1 at the first step, and afterwards both hold the
    // same value, so o is 0.
    const std::pair<const char*, const char*> models[] = {
        {"registered_output", ".model ro\n.inputs a\n.outputs q y\n.latch a q 0\n"
                              ".names q a y\n11 1\n.end\n"},
        {"shift", ".model shift\n.inputs a\n.outputs s2 x\n.latch a s0 0\n.latch s0 s1 0\n"
                  ".latch s1 s2 1\n.names s0 s2 x\n11 1\n.end\n"},
        {"fan_out", ".model twice\n.inputs a\n.outputs o\n.latch a r1 0\n.latch a r2 1\n"
                    ".names r1 r2 o\n10 1\n01 1\n.end\n"},
        {"next_is_output", ".model toggle\n.outputs d\n.latch d q 0\n.names q d\n0 1\n.end\n"},
    };
    for (const auto& [name, text] : models) {
        const std::string path = std::string(name) + ".blif";
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the next line loads it.
        std::ofstream(path) << text;
        expect_same_verdicts(path);
    }
}

TEST(BlifModels, ExamplesAndSmallCircuitsAgreeWithExploration) {
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(fs::path(TRELVANE_SOURCE_DIR) / "examples")) {
        if (entry.is_regular_file())
            sources.push_back(entry.path());
    }
    for (const char* name : {"s27", "dk14", "bbara", "lion9", "s208", "s386", "ex6"}) {
        sources.push_back(fs::path(TRELVANE_BENCH_CIRCUITS_DIR) / "clean" /
                          (std::string(name) + ".blif"));
    }
    fs::create_directories("circuits");
    for (const fs::path& source : sources) {
        const fs::path copy = fs::path("circuits") / source.filename();
        // Without overwrite_existing, a second run in the same working directory would throw on
        // the copies left by the first.
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        expect_same_verdicts(copy.string());
    }
}

} // namespace
