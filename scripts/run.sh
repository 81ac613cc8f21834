#!/usr/bin/env bash
# Installs what is missing, builds trelvane in Release and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"

if [ -x build/app/trelvane ]; then
    exec build/app/trelvane
fi
echo "trelvane: the window is not built yet; the engine and its tests are (see README.md)."
exit 1
