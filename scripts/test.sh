#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a plain Release build in
# build-test/ and an AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/; in
# between, fuzzes the model loader for a minute. Finding no test at all is a failure, and so is
# a test that did not run: a skip would read as a pass.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh all
jobs=$(nproc)

# run_tests PRESET FOLDER: every test of the preset; fails on a failed or skipped test.
run_tests() {
    local log=$2/ctest.log
    ctest --preset "$1" -j "$jobs" 2>&1 | tee "$log"
    if grep -q "The following tests did not run" "$log"; then
        echo "test.sh: some tests of $2 did not run (see above)" >&2
        return 1
    fi
}

cmake --preset test
cmake --build --preset test -j "$jobs"
run_tests test build-test

# Hostile input: a minute of fuzzing of the model loader and the checks (clang build).
bash tools/fuzz.sh 60

cmake --preset asan
cmake --build --preset asan -j "$jobs"
run_tests asan build-asan
