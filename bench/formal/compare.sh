#!/bin/sh
# The example formal jobs side by side: trelvane-check on each job task, and the peers on
# the same design read by the same yosys steps: yosys-smtbmc with z3 for bmc and cover,
# yosys-abc's pdr for prove. Prints a Markdown table of statuses and processor seconds
# (user + system, so that the load of other work on the machine counts little). trelvane's
# figure includes its yosys run; the peers' excludes theirs, done beforehand.
# Usage: bench/formal/compare.sh [path/to/trelvane-check]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
examples="$here/../../examples/formal"
check=${1:-"$here/../../build-test/cli/trelvane-check"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$examples"/*.sv "$examples"/*.sby "$work"
cd "$work"

# Processor seconds of a command, its output kept in $work/out.
timed() {
    /usr/bin/time -f "%U %S" -o "$work/time" "$@" >"$work/out" 2>&1 || true
    tail -n 1 "$work/time" | awk '{ printf "%.2f", $1 + $2 }'
}

# The peer's reading of the design: the steps of a job's script, then each peer's own.
peer_design() { # design top defines
    printf 'read -formal %s %s\nprep -top %s\nflatten\n' "$3" "$1" "$2"
}

peer() { # design top mode depth defines -> status
    design=$1 top=$2 mode=$3 depth=$4 defines=$5
    if [ "$mode" = prove ]; then
        { peer_design "$design" "$top" "$defines"
          printf 'memory\nasync2sync\nchformal -cover -remove\nopt -nodffe -nosdff\ndffunmap\n'
          printf 'techmap\naigmap\nopt -nodffe -nosdff\ndelete -port o:*\n'
          printf 'setundef -undriven -anyseq\nwrite_aiger -zinit peer.aig\n'; } >peer.ys
        yosys -q peer.ys >/dev/null
        seconds=$(timed yosys-abc -c "read_aiger peer.aig; fold; pdr")
        if grep -q "Property proved" out; then status=PASS
        elif grep -q "was asserted" out; then status=FAIL
        else status=UNKNOWN; fi
    else
        { peer_design "$design" "$top" "$defines"
          printf 'memory -nomap -nordff\nasync2sync\ndffunmap\nwrite_smt2 -wires peer.smt2\n'; } >peer.ys
        yosys -q peer.ys >/dev/null
        cover=""
        [ "$mode" = cover ] && cover=-c
        seconds=$(timed yosys-smtbmc -s z3 -t "$depth" $cover peer.smt2)
        if grep -q "Status: PASSED" out; then status=PASS
        elif grep -q "Status: FAILED" out; then status=FAIL
        else status=UNKNOWN; fi
    fi
    echo "$status $seconds"
}

echo "| job | task | mode | trelvane | s | peer | peer status | s |"
echo "|---|---|---|---|---|---|---|---|"
# job task design top mode depth defines
while read -r job task design top mode depth defines; do
    [ "$task" = - ] && task=""
    [ "$defines" = - ] && defines=""
    if [ -n "$task" ]; then
        seconds=$(timed "$check" --task "$task" "$job")
    else
        seconds=$(timed "$check" "$job")
    fi
    ours=$(sed -n 's/^DONE (\(.*\))$/\1/p' out)
    set -- $(peer "$design" "$top" "$mode" "$depth" "$defines")
    name=$([ "$mode" = prove ] && echo "abc pdr" || echo "smtbmc z3")
    echo "| $job | ${task:--} | $mode | $ours | $seconds | $name | $1 | $2 |"
done <<'TABLE'
decade.sby bmc decade.sv decade bmc 14 -
decade.sby prove decade.sv decade prove 20 -
decade.sby cover decade.sv decade cover 14 -
decade.sby bug decade.sv decade bmc 14 -DLATE_WRAP
ring.sby - ring.sv ring prove 20 -
modulo.sby - modulo.sv modulo cover 10 -
contradiction.sby - contradiction.sv contradiction prove 20 -
fifo.sby prove fifo.sv fifo prove 20 -
fifo.sby cover fifo.sv fifo cover 8 -
password.sby prove password.sv password prove 20 -
password.sby cover password.sv password cover 20 -
river.sby - river.sv river cover 10 -
TABLE
