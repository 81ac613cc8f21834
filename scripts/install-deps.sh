#!/usr/bin/env bash
# Installs the Debian packages that trelvane needs to build, test and benchmark,
# skipping those already present. Uses sudo when not run as root.
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    flex bison
    libfltk1.3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool imagemagick tesseract-ocr tesseract-ocr-eng
    libbdd-dev berkeley-abc
    clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
