#!/usr/bin/env bash
# The competition benchmarks decided by trelvane-check (--method ic3 and --method auto) and by
# ABC's pdr, side by side, each run under the same limit of processor time per benchmark.
# Prints one line per benchmark, then the totals: decided by each, by both, by neither, the
# disagreements, and the processor time of each on the benchmarks both decide.
#
# usage: bench/competition.sh [--limit SECONDS] [--wall] [--methods "ic3 auto"]
#                              [--check PATH] [--abc PATH] [FILE.aig...]
#   --limit    processor seconds per run (default 60)
#   --wall     count and limit wall-clock time instead, for methods that use both cores
#              (auto); each run may then use twice the limit in processor time
#   --methods  the methods of trelvane-check to run (default "ic3 auto"); ic3-blif runs
#              ic3 on the BLIF that ABC writes of the benchmark, to compare the readers
#   --check    the trelvane-check to run (default build-test/cli/trelvane-check)
#   --abc      ABC (default berkeley-abc)
# Without files, every benchmark of bench/circuits/competition.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
limit=60
wall=no
methods="ic3 auto"
check="$root/build-test/cli/trelvane-check"
abc=berkeley-abc
files=()
while [ $# -gt 0 ]; do
    case "$1" in
    --limit) limit=$2; shift 2 ;;
    --methods) methods=$2; shift 2 ;;
    --check) check=$2; shift 2 ;;
    --abc) abc=$2; shift 2 ;;
    --wall) wall=yes; shift ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) files+=("$1"); shift ;;
    esac
done
[ ${#files[@]} -gt 0 ] || files=("$root"/bench/circuits/competition/*.aig)
command -v "$check" >/dev/null || { echo "no trelvane-check at $check" >&2; exit 2; }
command -v "$abc" >/dev/null || { echo "no ABC ($abc)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME COMMAND...: runs the command with each process under the limit of processor time
# (a second of grace for the kill); sets seconds (user + system, children included) and log.
# With --wall, the limit and the seconds are wall-clock time.
run() {
    local name=$1
    shift
    log="$work/$name.log"
    if [ $wall = yes ]; then
        (ulimit -t $((2 * ${limit%.*} + 1))
            /usr/bin/time -f '%e' -o "$work/$name.time" timeout -k 1 "$limit" "$@") >"$log" 2>&1
    else
        (ulimit -t $((${limit%.*} + 1)); /usr/bin/time -f '%U %S' -o "$work/$name.time" "$@") \
            >"$log" 2>&1
    fi
    seconds=$(awk 'END { printf "%.2f", $1 + $2 }' "$work/$name.time" 2>/dev/null)
    [ -n "$seconds" ] || seconds=$limit
}

# A verdict counts only when it came within the limit.
within() { awk -v s="$1" -v l="$limit" 'BEGIN { exit !(s <= l) }'; }

trelvane() {
    local method=$1 model=$2 copy="$work/model.aig"
    if [ "$method" = ic3-blif ]; then
        method=ic3
        copy="$work/model.blif"
        "$abc" -c "read $model; write_blif $copy" >/dev/null 2>&1
    else
        cp "$model" "$copy"
    fi
    # The limit that counts is the processor time: the wall-clock one only ends a run that
    # waits, on a machine shared with others; with --wall, it is the limit.
    local timeout=$((${limit%.*} * 10))
    [ $wall = no ] || timeout=$limit
    run "$method" "$check" --method "$method" -c always-false --timeout "$timeout" "$copy"
    verdict=unknown
    if grep -q ' NOT VERIFIED ' "$log"; then
        verdict=unsafe
    elif grep -q ' VERIFIED ' "$log" && ! grep -q 'STOPPED' "$log"; then
        verdict=safe
    fi
    within "$seconds" || verdict=unknown
}

pdr() {
    run pdr "$abc" -c "read $1; pdr"
    verdict=unknown
    if grep -q 'Property proved' "$log"; then
        verdict=safe
    elif grep -q 'was asserted' "$log"; then
        verdict=unsafe
    fi
    within "$seconds" || verdict=unknown
}

read -r -a tools <<<"$methods"
header=$(printf '%-22s' benchmark)
for tool in "${tools[@]}" pdr; do
    header+=$(printf ' %-8s %8s  ' "$tool" seconds)
done
echo "$header"
declare -A decided both_time verdict_of time_of
disagreements=()
neither=0
for model in "${files[@]}"; do
    name=$(basename "$model" .aig)
    line=$(printf '%-22s' "$name")
    for tool in "${tools[@]}" pdr; do
        if [ "$tool" = pdr ]; then
            pdr "$model"
        else
            trelvane "$tool" "$model"
        fi
        verdict_of[$tool]=$verdict
        time_of[$tool]=$seconds
        line+=$(printf ' %-8s %8s  ' "$verdict" "$seconds")
        [ "$verdict" = unknown ] || decided[$tool]=$((${decided[$tool]:-0} + 1))
    done
    echo "$line"
    any=no
    for tool in "${tools[@]}" pdr; do
        [ "${verdict_of[$tool]}" = unknown ] || any=yes
    done
    [ $any = yes ] || neither=$((neither + 1))
    for tool in "${tools[@]}"; do
        v=${verdict_of[$tool]}
        [ "$v" != unknown ] && [ "${verdict_of[pdr]}" != unknown ] || continue
        decided[$tool+pdr]=$((${decided[$tool+pdr]:-0} + 1))
        both_time[$tool]=$(awk -v a="${both_time[$tool]:-0}" -v b="${time_of[$tool]}" 'BEGIN { print a + b }')
        both_time[$tool-pdr]=$(awk -v a="${both_time[$tool-pdr]:-0}" -v b="${time_of[pdr]}" 'BEGIN { print a + b }')
        [ "$v" = "${verdict_of[pdr]}" ] || disagreements+=("$name ($tool $v, pdr ${verdict_of[pdr]})")
    done
done

echo
kind_of_time="processor time"
[ $wall = no ] || kind_of_time="wall time"
echo "limit: $limit s of $kind_of_time per run; ${#files[@]} benchmarks"
for tool in "${tools[@]}" pdr; do
    echo "decided by $tool: ${decided[$tool]:-0}"
done
for tool in "${tools[@]}"; do
    printf 'decided by %s and pdr: %d; %s on those: %s %.2f s, pdr %.2f s\n' \
        "$tool" "${decided[$tool+pdr]:-0}" "$kind_of_time" "$tool" "${both_time[$tool]:-0}" "${both_time[$tool-pdr]:-0}"
done
echo "decided by none: $neither"
if [ ${#disagreements[@]} -eq 0 ]; then
    echo "disagreements: none"
else
    echo "disagreements: ${#disagreements[@]}"
    printf '  %s\n' "${disagreements[@]}"
    exit 1
fi
