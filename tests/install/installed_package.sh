#!/usr/bin/env bash
# Inside a fresh Debian root: installs the trelvane package found in the folder given, with
# apt, then checks what a user gets: the two programs on the PATH, a check of an installed
# example, the manual pages, the desktop entry, and dependencies that hold nothing of the
# build. Prints each step; exits non-zero at the first that fails.
set -euo pipefail
folder=$1

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "$folder"/trelvane_*.deb man-db >/dev/null
echo "installed: $(dpkg-query -W -f='${Package} ${Version}' trelvane)"

depends=$(dpkg-query -W -f='${Depends}' trelvane)
echo "depends: $depends"
grep -q 'libfltk1.3' <<<"$depends"
if grep -E -q -- '-dev\b|cmake|g\+\+|flex|bison' <<<"$depends"; then
    echo "the package depends on a build tool or a development package" >&2
    exit 1
fi

command -v trelvane trelvane-check
test -f /usr/share/applications/trelvane.desktop
test -f /usr/share/icons/hicolor/scalable/apps/trelvane.svg

work=$(mktemp -d)
cp /usr/share/doc/trelvane/examples/traffic_light.blif "$work/"
status=0
trelvane-check -o safe -c always-true -c always-false "$work/traffic_light.blif" >"$work/out" ||
    status=$?
cat "$work/out"
test "$status" -eq 3
grep -q '^safe  always-true  *VERIFIED' "$work/out"
grep -q '^safe  always-false  *NOT VERIFIED' "$work/out"

man trelvane-check >"$work/page" 2>/dev/null
head -5 "$work/page"
grep -E -q 'trelvane-check +- check outputs of a sequential circuit' "$work/page"
man trelvane >"$work/window-page" 2>/dev/null
grep -E -q 'trelvane +- symbolic analyser' "$work/window-page"
echo "installed package: every check passed"
