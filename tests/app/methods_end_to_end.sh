#!/usr/bin/env bash
# Drives the real window through its methods as a user would: s1423 answered by auto with a
# trace, the trace window saving a VCD that vcd2fst reads, then a long exploration of a
# 24-bit counter that keeps redrawing, is stopped, and leaves the window ready for a check
# that answers. Leaves the screenshots of the window and of the trace window.
# Usage (on an X display):
#   methods_end_to_end.sh TRELVANE_BINARY BENCH_CIRCUITS_DIR WINDOW.png TRACE_WINDOW.png
set -euo pipefail
# shellcheck source=tests/app/driving.sh
source "$(dirname "${BASH_SOURCE[0]}")/driving.sh"

program=$1
circuits=$2
window_png=$3
trace_png=$4

enter_fresh_folder methods_end_to_end
cp "$circuits/clean/s1423.blif" .

# A 24-bit counter: `full` once all ones (16 million states away, far more than any machine
# explores before the test stops it), `one` always 1.
bits=24
{
    echo ".model counter"
    echo ".outputs full one"
    for k in $(seq 0 $((bits - 1))); do echo ".latch n$k c$k 0"; done
    printf '.names t0\n1\n'
    for k in $(seq 0 $((bits - 1))); do
        printf '.names t%d c%d t%d\n11 1\n' "$k" "$k" $((k + 1))
        printf '.names c%d t%d n%d\n10 1\n01 1\n' "$k" "$k" "$k"
    done
    printf '.names'
    for k in $(seq 0 $((bits - 1))); do printf ' c%d' "$k"; done
    printf ' full\n%s 1\n.names one\n1\n.end\n' "$(printf '1%.0s' $(seq "$bits"))"
} >counter.blif

grab_progress() { import -window "$window" -crop 385x22+145+413 +repage "$1"; }
progress_reads() {
    grab_progress progress1.png
    convert progress1.png -resize 300% -colorspace Gray - | tesseract - - 2>/dev/null |
        grep -q "$1"
}
progress_redrawn() {
    grab_progress progress2.png
    ! same_pictures progress1.png progress2.png
}

click() { click_in "$window" "$1" "$2"; }

load() {
    click 70 97
    local chooser
    chooser=$(timeout 30 xdotool search --sync --onlyvisible --name '^load blif file$' | head -1)
    xdotool mousemove --window "$chooser" 250 200
    xdotool type --delay 20 "$1"
    xdotool key Return
    wait_until titled_window_gone '^load blif file$'
    output_item=-1
}

# The method choice pops up with the chosen item over it; items are 21 pixels apart.
method_item=0
choose_method() {
    click 557 41
    wait_until has_untitled_window
    click 540 $((39 + 21 * ($1 - method_item)))
    wait_until has_no_untitled_window
    method_item=$1
}

# The output choice pops up below itself while no item is picked, and with the picked item
# over it afterwards.
output_item=-1
pick_output() {
    click 400 145
    wait_until has_untitled_window
    if [ "$output_item" -lt 0 ]; then
        click 160 $((170 + 21 * $1))
    else
        click 160 $((145 + 21 * ($1 - output_item)))
    fi
    wait_until has_no_untitled_window
    output_item=$1
}

computing_box_gone() {
    import -window "$window" -crop 200x37+145+438 +repage box.png
    [ "$(convert box.png -format '%[fx:standard_deviation]' info:)" = 0 ]
}

# s1423 by auto: exploration cannot finish it, k-induction or IC3 answers with a trace of
# G729. The model
# is named on the command line, so the window shows the same path wherever the test runs.
"$program" s1423.blif >program.out 2>program.err &
pid=$!
window=$(timeout 30 xdotool search --sync --name '^trelvane$' | head -1)
choose_method 1
pick_output 4 # G729
shoot "$window" "$window_png"
click 542 207 # Always FALSE
text=$(read_and_close_message)
expect_text "$text" "output G729 always false: FALSE PROPERTY!"
expect_text "$text" "s1423.blif.rst"
expect_text "$text" "answered by"

# The report by its shortcut; Escape closes it.
xdotool mousemove --window "$window" 300 100 key ctrl+r
report=$(timeout 30 xdotool search --sync --onlyvisible --name '^report: ' | head -1)
xdotool mousemove --window "$report" 300 200 key Escape
wait_until titled_window_gone '^report: '

click 605 457 # Show trace
trace=$(timeout 30 xdotool search --sync --onlyvisible --name '^trace of G729' | head -1)
shoot "$trace" "$trace_png"
xdotool mousemove --window "$trace" 450 300 key ctrl+s
saver=$(timeout 30 xdotool search --sync --onlyvisible --name '^save trace as VCD$' | head -1)
# The chooser proposes the output's name in the current folder.
xdotool mousemove --window "$saver" 250 200 key Return
wait_until titled_window_gone '^save trace as VCD$'
wait_until test -s G729.vcd
vcd2fst G729.vcd G729.fst >/dev/null || fail "vcd2fst cannot read the saved trace"
[ -s G729.fst ] || fail "vcd2fst wrote nothing"
grep -q ' G729 ' G729.vcd || fail "the saved trace lacks the checked output"
xdotool mousemove --window "$trace" 450 300 key Escape
wait_until titled_window_gone '^trace of G729'

# A long exploration keeps the window drawing, and Stop ends it.
load counter.blif
choose_method 0
pick_output 0 # full
click 262 327 # Exists with TRUE
# The progress line keeps being redrawn: once it tells how far the exploration went, a
# later grab, at least three progress intervals on, shows another count.
wait_until progress_reads "states explored"
sleep 0.3
wait_until progress_redrawn
has_no_untitled_window || fail "the check ended before it was stopped"
click 390 457 # Stop
wait_until computing_box_gone
has_no_untitled_window || fail "Stop showed a message"

pick_output 1 # one
click 262 327 # Exists with TRUE
text=$(read_and_close_message)
expect_text "$text" "output one exists as true: PROPERTY VERIFIED!"

click 480 457 # exit
wait "$pid" || fail "the window ended with status $?"
if compgen -G ".trelvane-reports-*" >/dev/null; then
    fail "the workers' folder was left behind"
fi
echo "methods end-to-end run passed"
