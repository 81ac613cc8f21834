#!/usr/bin/env bash
# Drives the real trelvane program on a virtual display as a user would: the command-line
# answers, then loading a model through the file chooser, picking an output, running a
# check, reading the message box and leaving with the exit button.
# Usage (on an X display): end_to_end.sh TRELVANE_BINARY EXAMPLES_DIR [SCREENSHOT.png]
set -euo pipefail

program=$1
examples=$2
screenshot=${3:-}

work=$PWD/end_to_end
rm -rf "$work"
mkdir -p "$work"
cd "$work"
cp "$examples/counter4.blif" .

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Waits (at most 30 s) until the command succeeds.
wait_until() {
    for _ in $(seq 300); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    fail "gave up waiting for: $*"
}

# The visible windows without a title (message boxes, popup menus), root window excluded.
untitled_windows() {
    xdotool search --onlyvisible --name '^$' 2>/dev/null | while read -r id; do
        # A window may be gone between the search and this question.
        geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) || continue
        eval "$geometry"
        if [ "$X" -ne 0 ] || [ "$Y" -ne 0 ]; then
            echo "$id"
        fi
    done
}

has_untitled_window() { [ -n "$(untitled_windows)" ]; }
has_no_untitled_window() { [ -z "$(untitled_windows)" ]; }
titled_window_gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Prints the text of a window, read from a screenshot of it.
read_window() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root screen.png
    convert screen.png -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -resize 300% -colorspace Gray text.png
    tesseract text.png - 2>/dev/null | tr -s ' \n' ' '
}

# Reads the message box now on screen, closes it with Return and prints its text.
read_and_close_message() {
    wait_until has_untitled_window
    local box
    box=$(untitled_windows | tail -1)
    read_window "$box"
    xdotool mousemove --window "$box" 10 10 key Return
    wait_until has_no_untitled_window
}

expect_text() {
    case "$1" in
    *"$2"*) ;;
    *) fail "message '$1' does not hold '$2'" ;;
    esac
}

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
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root screen.png
    convert screen.png -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$screenshot"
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
