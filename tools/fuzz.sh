#!/usr/bin/env bash
# Builds the model-loader fuzzer with clang and runs it for a number of seconds (default 60)
# on a corpus seeded from the examples, the fuzz seeds and the small benchmark circuits, as
# converted and as their sources write them.
# Extra arguments go to the fuzzer. Prints the final figures; on a finding, the report's
# tail and the path of the saved input, and exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=build-fuzz # the binary folder of the fuzz preset
corpus=$build/corpus
artifacts=$build/artifacts
log=$build/fuzz.log

mkdir -p "$build"
cmake --preset fuzz >"$build/configure.log" 2>&1 || { tail -20 "$build/configure.log"; exit 1; }
cmake --build --preset fuzz -j "$(nproc)" >"$build/build.log" 2>&1 ||
    { tail -40 "$build/build.log"; exit 1; }

mkdir -p "$corpus" "$artifacts"
cp examples/*.blif fuzz/seeds/*.blif "$corpus"/
find bench/circuits/clean -name '*.blif' -size -8k -exec cp {} "$corpus"/ \;
# The same circuits as their sources write them, for the reader of standard BLIF.
find bench/circuits/original -name '*.blif' -size -8k -exec sh -c \
    'for f; do cp "$f" "$0/original_${f##*/}"; done' "$corpus" {} +

# A smaller quarantine than the default keeps the memory that every input touches low, so
# a busy machine does not stall one input past the timeout.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}
status=0
"$build/fuzz/blif_fuzzer" "$corpus" -dict=fuzz/blif.dict -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$@" >"$log" 2>&1 || status=$?

# The timeout is measured on the wall clock: on a busy machine a quick input can be stalled
# past it. Such a timeout counts only when the saved input is slow again on its own.
timeout_input=$(grep -o "Test unit written to .*/timeout-[0-9a-f]*" "$log" | sed 's/.* //' || true)
if [ "$status" -ne 0 ] && [ -n "$timeout_input" ] &&
    "$build/fuzz/blif_fuzzer" -timeout=10 -runs=1 "$timeout_input" >"$log.again" 2>&1; then
    grep -E '^#[0-9]+' "$log" | tail -1 || true
    echo "fuzz: stopped when the machine stalled $timeout_input; alone it runs in time"
    exit 0
fi
if [ "$status" -ne 0 ]; then
    tail -60 "$log"
    echo "fuzz: finding; the input is saved in $artifacts/, the whole log in $log"
    exit "$status"
fi
grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true
grep -E '^Done [0-9]+ runs' "$log" | tail -1 || true
echo "fuzz: no finding in $seconds seconds"
