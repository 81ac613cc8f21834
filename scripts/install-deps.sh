#!/usr/bin/env bash
# Installs the Debian packages that trelvane needs, skipping those already present: `run` for
# the window and the batch command only, `package` also for making their Debian package, `all`
# (the default) for everything, the tests, the benchmarks and fuzzing too. `--list` prints the
# packages instead. Uses sudo when not root.
set -euo pipefail

usage="usage: install-deps.sh [--list] [run|package|all]"
list=no
if [ "${1:-}" = --list ]; then
    list=yes
    shift
fi
set_name=${1:-all}

# Every package is named: installs skip recommendations, on which a fresh machine cannot rely.
run_packages=(
    g++ cmake make
    flex libfl-dev bison # the BLIF scanner and grammar (FlexLexer.h is in libfl-dev)
    libfltk1.3-dev fluid # the window; FLTK's CMake package file refuses to load without fluid
    libcadical-dev       # the SAT solver of the proof engine
)
package_packages=(
    dpkg-dev file # CPack's Debian packages: dpkg-shlibdeps finds the run-time libraries
)
more_packages=(
    libgtest-dev libgmock-dev
    xvfb xauth xdotool imagemagick tesseract-ocr tesseract-ocr-eng # window tests on a virtual display
    gtkwave                                                        # its vcd2fst reads written traces
    clang libclang-rt-14-dev                                       # fuzzing
    libbenchmark-dev libbdd-dev berkeley-abc python3               # benchmarks and bench/peers
    yosys z3                                                       # reading Verilog; z3 for yosys-smtbmc, a peer
)
case $set_name in
run) packages=("${run_packages[@]}") ;;
package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
all) packages=("${run_packages[@]}" "${package_packages[@]}" "${more_packages[@]}") ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac

if [ "$list" = yes ]; then
    echo "${packages[*]}"
    exit 0
fi
if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "install-deps: no apt on this machine; the build goes on with what is installed." \
        "It needs the equivalents of these Debian packages: ${packages[*]}" >&2
    exit 0
fi

installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null |
    awk '$1 == "ii" { print $2 }' || true)
missing=()
for package in "${packages[@]}"; do
    if ! grep -qx -- "$package" <<<"$installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: missing ${missing[*]}; without root or sudo, ask an administrator" \
            "to run: apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
