#!/usr/bin/env bash
# Drives the real window on a Verilog design with multi-bit registers: a bounded search finds
# the trace to gray[3], the trace window shows the buses with their values in hexadecimal, a
# click opens the counter into its bits, and the saved trace holds 4-bit variables that
# vcd2fst reads. Leaves the screenshot of the trace window with its buses.
# Usage (on an X display):
#   buses_end_to_end.sh TRELVANE_BINARY EXAMPLES_DIR TRACE_WINDOW.png
set -euo pipefail
# shellcheck source=tests/app/driving.sh
source "$(dirname "${BASH_SOURCE[0]}")/driving.sh"

program=$1
examples=$2
trace_png=$3

enter_fresh_folder buses_end_to_end
cp "$examples/verilog/gray_counter.v" .

"$program" gray_counter.v >program.out 2>program.err &
pid=$!
window=$(timeout 30 xdotool search --sync --name '^trelvane$' | head -1)

# bmc is the last method: the popup opens on the method chosen, whichever it is, and Down
# stops at the last item.
click_in "$window" 557 41
wait_until has_untitled_window
xdotool key Down Down Down Down Return
wait_until has_no_untitled_window

# The outputs in the menu: gray[0] to gray[3], then two_bits_changed; the popup opens below
# the choice while no output is picked.
click_in "$window" 400 145
wait_until has_untitled_window
click_in "$window" 160 $((170 + 21 * 3))
wait_until has_no_untitled_window

click_in "$window" 542 207 # Always FALSE
text=$(read_and_close_message)
expect_text "$text" "output gray[3] always false: FALSE PROPERTY!"

click_in "$window" 605 457 # Show trace
trace=$(timeout 30 xdotool search --sync --onlyvisible --name '^trace of gray\[3\]' | head -1)
shoot "$trace" closed.png
# The rows, 24 pixels high under the header: gray[3:0] open on its four bits,
# two_bits_changed, then count[3:0]; a click on the counter's row opens it.
click_in "$trace" 60 $((12 + 24 * 7 + 12))
wait_until window_changed_from "$trace" closed.png "$trace_png"
rows=$(read_window "$trace")
for row in "gray[3:0]" "count[3:0]" "count[3]" "count[0]" "previous[3:1]"; do
    expect_text "$rows" "$row"
done

xdotool mousemove --window "$trace" 450 300 key ctrl+s
saver=$(timeout 30 xdotool search --sync --onlyvisible --name '^save trace as VCD$' | head -1)
xdotool mousemove --window "$saver" 250 200 key Return
wait_until titled_window_gone '^save trace as VCD$'
saved='gray[3].vcd'
wait_until test -s "$saved"
grep -q '^\$var wire 4 . count \[3:0\] \$end$' "$saved" || fail "count is not one 4-bit variable"
grep -q '^b1000 ' "$saved" || fail "the counter does not reach 8"
vcd2fst "$saved" gray.fst >/dev/null || fail "vcd2fst cannot read the saved trace"
[ -s gray.fst ] || fail "vcd2fst wrote nothing"
xdotool mousemove --window "$trace" 450 300 key Escape
wait_until titled_window_gone '^trace of gray'

click_in "$window" 480 457 # exit
wait "$pid" || fail "the window ended with status $?"
echo "buses end-to-end run passed"
