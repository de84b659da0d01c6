#!/usr/bin/env bash
# Installs what the game needs, builds it (release) and plays it: in a window where there is a
# display, otherwise headless with the autopilot, printing the run's report.
set -euo pipefail
cd "$(dirname "$0")/.."
# Set-up and build talk on standard error, so standard output carries only the game's report.
bash scripts/setup.sh >&2
cmake --preset release >/dev/null
cmake --build --preset release --target swingcut >&2
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/swingcut "$@"
else
  exec ./build/release/app/swingcut --headless --autoplay --levels 3 --seed 1 --report - "$@"
fi
