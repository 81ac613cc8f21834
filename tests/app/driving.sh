# What the end-to-end scripts share to drive the real window on an X display with xdotool:
# waiting, finding message boxes, reading a window's text with tesseract.
# Sourced by the scripts; not run on its own.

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

# Writes the picture of a window, without the file's dates.
grab() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root screen.png
    convert screen.png -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "$2"
}

same_pictures() {
    local differing
    differing=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [ "${differing%% *}" = 0 ]
}

# True once two grabs of the window in a row are the same, the second left in FILE: the
# window is drawn and nothing moves in it.
window_settled() {
    grab "$1" settled-before.png
    sleep 0.1
    grab "$1" "$2"
    same_pictures settled-before.png "$2"
}

# Writes the picture of a window once it is drawn and nothing moves in it.
shoot() { wait_until window_settled "$1" "$2"; }

# True once the window has settled on a picture other than OLD, left in FILE.
window_changed_from() {
    window_settled "$1" "$3" && ! same_pictures "$2" "$3"
}

click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Makes a new empty folder of that name under the current one, and goes into it.
enter_fresh_folder() {
    rm -rf "$1"
    mkdir -p "$1"
    cd "$1"
}

expect_text() {
    case "$1" in
    *"$2"*) ;;
    *) fail "message '$1' does not hold '$2'" ;;
    esac
}
