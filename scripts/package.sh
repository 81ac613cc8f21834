#!/usr/bin/env bash
# Installs what is missing, builds the window and the batch command in Release (build/), and
# makes their Debian package with CPack: build/trelvane_<version>_<architecture>.deb, ready
# for `apt-get install ./build/trelvane_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh package
cmake --preset run
cmake --build --preset run -j "$(nproc)"
(cd build && cpack -G DEB)
ls build/trelvane_*.deb
