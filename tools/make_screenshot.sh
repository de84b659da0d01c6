#!/usr/bin/env bash
# Writes packaging/linux/screenshots/play.png, the screenshot the AppStream metadata shows, with the
# game's own --screenshot: level 1 a few seconds into the built-in player's run, at the phone size
# the game is laid out for. Run from the repository root after a build:
#
#   bash tools/make_screenshot.sh [build/debug/app/swingcut]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/debug/app/swingcut}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_AUDIODRIVER=dummy "$game" --headless --autoplay --seed 1 --frames 420 --size 720x1280 --data-dir "$data" \
  --quiet --screenshot packaging/linux/screenshots/play.png
echo "wrote packaging/linux/screenshots/play.png"
