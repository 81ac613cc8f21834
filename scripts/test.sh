#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a plain Release build in
# build-test/ and an AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/; in
# between, fuzzes the model loader for a minute. Finding no test at all is a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh all
jobs=$(nproc)

cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"

# Hostile input: a minute of fuzzing of the model loader and the checks (clang build).
bash tools/fuzz.sh 60

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
