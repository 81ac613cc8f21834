#!/usr/bin/env bash
# Drives the real trelvane program on a virtual display as a user would: the command-line
# answers, then loading a model through the file chooser, picking an output, running a
# check, reading the message box and leaving with the exit button.
# Usage (on an X display): end_to_end.sh TRELVANE_BINARY EXAMPLES_DIR [SCREENSHOT.png]
set -euo pipefail
# shellcheck source=tests/app/driving.sh
source "$(dirname "${BASH_SOURCE[0]}")/driving.sh"

program=$1
examples=$2
screenshot=${3:-}

enter_fresh_folder end_to_end
cp "$examples/counter4.blif" .

# Command line: one message box, then status 0.
for option in -h -v --help; do
    "$program" "$option" &
    pid=$!
    text=$(read_and_close_message)
    wait "$pid" || fail "$option ended with status $?"
    if [ "$option" = --help ]; then
        expect_text "$text" "unknown option ...try no option or -h !"
    else
        expect_text "$text" "trelvane: symbolic analyser of blif files"
        expect_text "$text" "author Quenvel, version 0.3.0"
    fi
done

# The window.
"$program" >program.out 2>program.err &
pid=$!
window=$(timeout 30 xdotool search --sync --name '^trelvane$' | head -1)

xdotool mousemove --window "$window" 70 97 click 1 # load
chooser=$(timeout 30 xdotool search --sync --onlyvisible --name '^load blif file$' | head -1)
# The chooser opens in the current folder with its file-name field selected.
xdotool mousemove --window "$chooser" 250 200
xdotool type --delay 20 counter4.blif
xdotool key Return
wait_until titled_window_gone '^load blif file$'

xdotool mousemove --window "$window" 400 145 click 1 # the output choice
wait_until has_untitled_window
xdotool mousemove --window "$window" 160 191 click 1 # its second item, wrap
wait_until has_no_untitled_window

if [ -n "$screenshot" ]; then
    wait_until window_settled "$window" "$screenshot"
fi

xdotool mousemove --window "$window" 262 207 click 1 # Always TRUE
text=$(read_and_close_message)
expect_text "$text" "output wrap always true: FALSE PROPERTY! results in "
expect_text "$text" "counter4.blif.rst"

xdotool mousemove --window "$window" 480 457 click 1 # exit
wait "$pid" || fail "the window ended with status $?"

[ -s counter4.blif.rst ] || fail "no report was written"
[ -f counter4.blif.log ] || fail "no log was written"
grep -q "wrap" counter4.blif.rst || fail "the report does not name the output"
echo "end-to-end run passed"
