#!/usr/bin/env bash
# Installs what the window and the batch command need and builds just those two in Release,
# in build/ (no tests, benchmarks or fuzzers). With a display, opens the window; without one,
# checks a bundled example with the batch command and prints the verdicts.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run
cmake --preset run
cmake --build --preset run -j "$(nproc)"

if [ -n "${DISPLAY:-}" ]; then
    exec build/app/trelvane
fi

# The checks write their log and report beside the model: work on a copy in build/.
mkdir -p build/examples
cp examples/traffic_light.blif build/examples/
echo "No display: checking examples/traffic_light.blif with the batch command."
status=0
build/cli/trelvane-check --check all --report-dir build/examples/reports \
    build/examples/traffic_light.blif || status=$?
echo "Reports: build/examples/reports/<output>.<check>.rst"
# 3 only says that some output fails some check, which this example is meant to show.
if [ "$status" -eq 3 ]; then
    status=0
fi
exit "$status"
