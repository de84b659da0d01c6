#!/bin/bash
# A game in a window that cannot go on says why in a message box before it exits, since a player
# who double-clicked sees no standard error (Xvfb with Openbox, driven by xdotool):
#   1. a second copy on a data folder the first holds shows "Swing Cut is already running", and
#      once it is closed exits 3 without having touched the folder;
#   2. a game whose play scene is damaged shows "Swing Cut stopped" naming the scene's file, and
#      exits 1 with the same reason as its last line.
# Skipped (77) where Xvfb, xdotool, xprop or Openbox is missing: without a window manager no box
# gets the keyboard focus that closes it.
#
#   stop_box_window_test.sh SWINGCUT ASSETS_DIR
set -u
SWINGCUT=${1:?the swingcut executable}
ASSETS=${2:?the assets folder}
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in openbox xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# shellcheck source=../support/xvfb_session.sh
# shellcheck source=../support/xvfb_session.sh
source "$HERE/../support/xvfb_session.sh"
XVFB_SCREEN=1920x1080x24 xvfb_session 350 390
openbox >"$WORK/wm.log" 2>&1 &
WM_PID=$!
FIRST_PID=""
trap '[ -n "$FIRST_PID" ] && kill "$FIRST_PID" 2>/dev/null; kill "$WM_PID" 2>/dev/null; xvfb_cleanup' EXIT
for _ in $(seq 1 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
failed=0

# close_box TITLE PID: waits (up to 60 s) for the box TITLE while PID runs and presses Return, the
# box's default button. False when no such box came up. On a busy machine the window manager may
# leave the focus on the game's window, so a box that is up but not focused is given the focus. It
# is found in the window tree by its name: SDL names it in UTF-8, which `xdotool search` cannot read.
close_box() {
  local title=$1 pid=$2 win
  for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || return 1
    if [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$title" ]; then
      xdotool key Return
      return 0
    fi
    win=$(xwininfo -root -tree 2>/dev/null | awk -v name="\"$title\":" 'index($0, name) { print $1; exit }')
    [ -n "$win" ] && { timeout 5 xdotool windowactivate --sync "$win" 2>/dev/null || timeout 5 xdotool windowfocus "$win" 2>/dev/null; }
    sleep 0.1
  done
  return 1
}

# finish PID: waits (up to 30 s) for PID, a child of this shell, to end; STATUS is its exit status.
finish() {
  local pid=$1
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    STATUS="still running"
  else
    wait "$pid"
    STATUS=$?
  fi
}

# 1. Two copies on one folder.
mkdir -p "$WORK/data"
SDL_AUDIODRIVER=dummy "$SWINGCUT" --assets "$ASSETS" --data-dir "$WORK/data" --seed 1 >"$WORK/first.log" 2>&1 &
FIRST_PID=$!
if ! wait_for_line "$WORK/first.log" "swingcut: scene PlayScene on screen" "$FIRST_PID"; then
  echo "FAIL: the first copy did not reach the play screen"; tail -n 5 "$WORK/first.log"; exit 1
fi
files_before=$(ls "$WORK/data")
SDL_AUDIODRIVER=dummy "$SWINGCUT" --assets "$ASSETS" --data-dir "$WORK/data" --seed 1 >"$WORK/second.log" 2>&1 &
second=$!
if ! close_box "Swing Cut is already running" "$second"; then
  echo "FAIL: the second copy showed no box"; failed=1
fi
finish "$second"
[ "$STATUS" = 3 ] || { echo "FAIL: the second copy exited with $STATUS, not 3"; failed=1; }
grep -q "is in use by another copy of Swing Cut (process $FIRST_PID)" "$WORK/second.log" ||
  { echo "FAIL: the second copy did not name the copy that holds the folder"; tail -n 3 "$WORK/second.log"; failed=1; }
# The first copy saves when the box takes its focus, so the folder's bytes may change; what only
# the second could have written is checked instead: no new file, the lock still naming the first,
# and one start in the log file.
[ "$(ls "$WORK/data")" = "$files_before" ] || { echo "FAIL: the refused copy made files: $(ls "$WORK/data")"; failed=1; }
[ "$(cat "$WORK/data/swingcut.lock")" = "$FIRST_PID" ] || { echo "FAIL: the lock file no longer names the first copy"; failed=1; }
starts=$(grep -c "\] swingcut [0-9.]* (" "$WORK/data/swingcut.log")
[ "$starts" = 1 ] || { echo "FAIL: the log file records $starts starts, not the first copy's alone"; failed=1; }
kill "$FIRST_PID"
finish "$FIRST_PID"
FIRST_PID=""

# 2. A damaged play scene.
mkdir -p "$WORK/assets" "$WORK/data2"
cp -r "$ASSETS"/. "$WORK/assets/"
head -c 300 "$ASSETS/Scenes/PlayScene.json" >"$WORK/assets/Scenes/PlayScene.json"
SDL_AUDIODRIVER=dummy "$SWINGCUT" --assets "$WORK/assets" --data-dir "$WORK/data2" --seed 1 >"$WORK/noplay.log" 2>&1 &
noplay=$!
close_box "Swing Cut stopped" "$noplay" || { echo "FAIL: the stopped game showed no box"; failed=1; }
finish "$noplay"
[ "$STATUS" = 1 ] || { echo "FAIL: the stopped game exited with $STATUS, not 1"; failed=1; }
want="swingcut: the scene $WORK/assets/Scenes/PlayScene.json could not be loaded, so the game stopped (see the log above)"
[ "$(tail -n 1 "$WORK/noplay.log")" = "$want" ] ||
  { echo "FAIL: the last line does not name the scene file:"; tail -n 3 "$WORK/noplay.log"; failed=1; }
exit $failed
