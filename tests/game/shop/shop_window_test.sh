#!/bin/bash
# The shop in a real window under Xvfb, with real mouse events through xdotool. With blade 2 owned,
# level 9 reached and 250 coins saved: a click on the play screen's shop button opens the shop, a
# drag pages the blade box (its sign follows), a click on the first sign slides back, the unlock
# button unlocks the one item on offer (blade 3), a click on blade 2's cell puts it on the
# turntable and on the runner, and the back button returns to the play screen with the same coins
# and blade 2 on the runner. shop_window_check.py judges the run (its log, its saved data, and
# headless replays of the input the window really delivered). Skipped (exit 77) without Xvfb or
# xdotool.
#
#   shop_window_test.sh SWINGCUT ASSETS_DIR
set -u
SWINGCUT=${1:?the swingcut executable}
ASSETS=${2:?the assets folder}
HERE=$(cd "$(dirname "$0")" && pwd)
CHECK="$HERE/shop_window_check.py"

# shellcheck source=../../support/xvfb_session.sh
source "$HERE/../../support/xvfb_session.sh"
xvfb_session 141 190

at() { python3 "$CHECK" at "$ASSETS" "$1" || exit 1; }
SHOP_AT=$(at shop-button)
BOX_AT=$(at box)
SIGN0_AT=$(at sign0)
UNLOCK_AT=$(at unlock)
CELL1_AT=$(at cell1)
BACK_AT=$(at back)

DATA="$WORK/data"
mkdir -p "$DATA"
python3 "$CHECK" prefs "$DATA/prefs.json"
SDL_AUDIODRIVER=dummy "$SWINGCUT" --assets "$ASSETS" --data-dir "$DATA" --seed 1 --fixed-dt 0.016666667 \
  --frames 100000 --screenshot "$WORK/last.png" --record "$WORK/input.rec" >"$WORK/run.log" 2>&1 &
GAME_PID=$!
win=$(game_window)
[ -n "$win" ] || { echo "FAIL: no game window"; cat "$WORK/run.log"; exit 1; }
# wait_log TEXT [COUNT]: until the run's log holds TEXT (COUNT times), a minute at most; the steps
# wait for what the game says instead of for fixed times, so a loaded machine only runs slower.
wait_log() {
  local n
  for _ in $(seq 1 600); do
    n=$(grep -c "$1" "$WORK/run.log" 2>/dev/null)
    [ "${n:-0}" -ge "${2:-1}" ] && return 0
    sleep 0.1
  done
  echo "FAIL: the game never logged \"$1\""; tail -20 "$WORK/run.log"; exit 1
}
wait_log "the runner wears"
sleep 0.8

# click X Y: a press and a release on one spot, as a finger would tap.
click() {
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# shellcheck disable=SC2086
click $SHOP_AT
wait_log "Model/Blade_1 on the turntable"
sleep 1.0
# A drag of 400 pixels to the left over the box (the second page counts as in view from 0.6 of a
# 540-unit page on), in small steps slow enough for a frame or more each on a loaded machine, held
# still before the release so nothing coasts: the result does not hang on the frame rate.
# shellcheck disable=SC2086
xdotool mousemove --window "$win" $BOX_AT
sleep 0.3
xdotool mousedown 1
for _ in $(seq 1 20); do
  sleep 0.1
  xdotool mousemove_relative -- -20 0
done
sleep 0.6
xdotool mouseup 1
sleep 0.8
# shellcheck disable=SC2086
click $SIGN0_AT
sleep 0.8
# shellcheck disable=SC2086
click $UNLOCK_AT
wait_log "Model/Blade_3 on the turntable"
sleep 0.3
# shellcheck disable=SC2086
click $CELL1_AT
wait_log "Model/Blade_2 on the turntable"
sleep 0.3
# shellcheck disable=SC2086
click $BACK_AT
wait_log "the runner wears" 2
sleep 1.0
# SDL turns the termination signal into a quit: the game ends its run as a closed window would
# (the store flushed, the last frame written).
kill -TERM "$GAME_PID"
wait "$GAME_PID"
status=$?
GAME_PID=""
[ $status -eq 0 ] || { echo "FAIL: swingcut exited with $status"; tail -20 "$WORK/run.log"; exit 1; }
[ -n "${SC_KEEP_SHOTS:-}" ] && mkdir -p "$SC_KEEP_SHOTS" && cp "$WORK"/*.png "$SC_KEEP_SHOTS"/
python3 "$CHECK" judge "$WORK" "$ASSETS" "$SWINGCUT"
