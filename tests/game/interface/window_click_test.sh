#!/bin/bash
# A real window under Xvfb, real mouse clicks through xdotool:
#   1. a click on the start button starts the run (its start event goes out) and does nothing else: replayed headless, the input the window really delivered leaves
#      the same last frame as an ideal tap (press and release on one spot, nothing between), which
#      the game tests show never turns the arm;
#   2. in a fresh run, a click on the settings button opens the settings panel and starts nothing.
# Skipped (exit 77) when Xvfb or xdotool is missing.
#
#   window_click_test.sh SWINGCUT ASSETS_DIR
set -u
SWINGCUT=${1:?the swingcut executable}
ASSETS=${2:?the assets folder}
HERE=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../support/xvfb_session.sh
source "$HERE/../../support/xvfb_session.sh"
xvfb_session 90 140

# Window pixels (origin top left) of a button's centre, from the play screen's layout file.
centre() { python3 "$HERE/../../../tools/ui_layout.py" "$ASSETS/UI/PlayUI.json" "$1"; }
START_AT=$(centre StartButton) || exit 1
SETTINGS_AT=$(centre TopBar/SettingButton) || exit 1

# run NAME BUTTON_AT: plays in a window, clicks once the play screen is up, and leaves the report
# and a screenshot of the last frame in $WORK/NAME.*
run() {
  local name=$1 at=$2
  local data="$WORK/$name-data"
  mkdir -p "$data"
  SDL_AUDIODRIVER=dummy "$SWINGCUT" --assets "$ASSETS" --data-dir "$data" --seed 1 --fixed-dt 0.016666667 \
    --frames 240 --report "$WORK/$name.json" --screenshot "$WORK/$name.png" --record "$WORK/$name.rec" \
    >"$WORK/$name.log" 2>&1 &
  GAME_PID=$!
  local win
  win=$(game_window)
  if [ -z "$win" ]; then
    echo "FAIL ($name): no game window"; cat "$WORK/$name.log"; return 1
  fi
  # The window loop says when the play scene's first frame is on the window.
  if ! wait_for_line "$WORK/$name.log" "swingcut: scene PlayScene on screen" "$GAME_PID"; then
    echo "FAIL ($name): the play scene never came on screen"; tail -20 "$WORK/$name.log"; return 1
  fi
  # shellcheck disable=SC2086
  xdotool mousemove --window "$win" $at
  sleep 0.2
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
  wait "$GAME_PID"
  local status=$?
  GAME_PID=""
  if [ $status -ne 0 ]; then
    echo "FAIL ($name): swingcut exited with $status"; tail -20 "$WORK/$name.log"; return 1
  fi
}

run start "$START_AT" || exit 1
run settings "$SETTINGS_AT" || exit 1
# SC_KEEP_SHOTS=DIR keeps the two last frames for a look.
[ -n "${SC_KEEP_SHOTS:-}" ] && mkdir -p "$SC_KEEP_SHOTS" && cp "$WORK"/*.png "$SC_KEEP_SHOTS"/
python3 "$HERE/window_click_check.py" "$WORK" "$ASSETS" "$SWINGCUT"
