#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a plain Release build
# and an AddressSanitizer + UndefinedBehaviorSanitizer build; in between, fuzzes the model
# loader for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

# Hostile input: a minute of fuzzing of the model loader and the checks (clang build).
bash tools/fuzz.sh 60

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTRELVANE_SANITIZE=ON -DTRELVANE_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs")
