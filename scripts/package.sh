#!/usr/bin/env bash
# Builds the release and packs it as a Debian package: build/release/swingcut_VERSION_ARCH.deb.
# Install it with `apt-get install ./build/release/swingcut_*.deb`; then `swingcut` runs from any
# folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >&2
cmake --preset release >/dev/null
cmake --build --preset release >&2
cd build/release
rm -f swingcut_*.deb
cpack -G DEB >&2
ls "$PWD"/swingcut_*.deb
