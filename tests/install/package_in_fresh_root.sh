#!/usr/bin/env bash
# The Debian package as a user gets it: made from the committed HEAD in one brand-new minimal
# Debian root, then installed with apt in another that holds nothing else, where
# tests/install/installed_package.sh checks the programs, the manual pages and the
# dependencies. Exits with the first failure's status, 125 when no fresh root can be made.
set -euo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d /tmp/trelvane-package.XXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/package"
log=${FRESH_LOG:-/tmp/trelvane-package.log}

FRESH_OUT=$work/package FRESH_LOG=$log.make bash tools/fresh-debian.sh . \
    "bash scripts/package.sh && mkdir -p /src/out && cp build/trelvane_*.deb /src/out/"
FRESH_IN=$work/package FRESH_LOG=$log.install bash tools/fresh-debian.sh . \
    "bash tests/install/installed_package.sh /src/in"
