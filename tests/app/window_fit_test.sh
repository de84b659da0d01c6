#!/bin/bash
# The desktop window on a 1920 x 1080 screen (Xvfb), driven by xdotool:
#   1. it opens in portrait, fitted to the screen's height (the default 720 x 1280 does not fit),
#      with the game's window class; Space starts the level (its start event goes out);
#   2. resized by hand, the game lays itself out for the new size, and closing keeps the size;
#   3. the next start opens at the kept size; F11 makes it fullscreen over the whole screen, with
#      the portrait game unstretched in the middle and sky bars at the sides (read from the
#      screen itself), and closing in fullscreen keeps that too.
# A game wider than its portrait shape is pillarboxed: --screenshot writes the game's view, so the
# resized and fullscreen pictures are the view's size. Each run's last frame is kept as a
# screenshot, and the fullscreen screen as a whole (SC_KEEP_SHOTS=DIR copies them out). Skipped (77)
# where Xvfb or xdotool is missing.
#
#   window_fit_test.sh SWINGCUT ASSETS_DIR
set -u
SWINGCUT=${1:?the swingcut executable}
ASSETS=${2:?the assets folder}
HERE=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../support/xvfb_session.sh
source "$HERE/../support/xvfb_session.sh"
XVFB_SCREEN=1920x1080x24 XVFB_FRAMEBUFFER=1 xvfb_session 300 340
# Fullscreen is the window manager's to grant (SDL asks for it through the EWMH state): Openbox
# runs on the display when it is installed, else the fullscreen step is not checked.
WM_PID=""
if command -v openbox >/dev/null; then
  openbox >"$WORK/wm.log" 2>&1 &
  WM_PID=$!
  trap '[ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null; xvfb_cleanup' EXIT
  for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
fi
DATA="$WORK/data"
mkdir -p "$DATA"
fail() { echo "FAIL: $*"; [ -f "$WORK/run.log" ] && tail -20 "$WORK/run.log"; exit 1; }

WIN=""
# start NAME: the game in a window on the play screen; sets WIN and GAME_PID.
start() {
  SDL_AUDIODRIVER=dummy "$SWINGCUT" --assets "$ASSETS" --data-dir "$DATA" --seed 1 \
    --report "$WORK/$1.json" --screenshot "$WORK/$1.png" >"$WORK/run.log" 2>&1 &
  GAME_PID=$!
  WIN=$(game_window)
  [ -n "$WIN" ] || fail "$1: no game window"
  wait_for_line "$WORK/run.log" "swingcut: scene PlayScene on screen" "$GAME_PID" || fail "$1: no play screen"
}
size() { xdotool getwindowgeometry "$WIN" | sed -nE 's/.*Geometry: ([0-9]+)x([0-9]+).*/\1 \2/p'; }
# SDL turns SIGTERM into a quit request, so the window closes as if its close button was clicked.
stop() {
  kill -TERM "$GAME_PID"
  wait "$GAME_PID"
  local status=$?
  GAME_PID=""
  [ $status -eq 0 ] || fail "swingcut exited with $status"
}
# wait_size W H: until the window has that size (the window manager's answer is not immediate;
# on two cores under the sanitizers beside the other tests it took over ten seconds once).
wait_size() {
  for _ in $(seq 1 300); do
    [ "$(size)" = "$1 $2" ] && return 0
    sleep 0.1
  done
  fail "the window is $(size), not $1 $2"
}

# 1. Fitted, and keys.
start fit
read -r W H <<<"$(size)"
echo "window on a 1920 x 1080 screen: $W x $H"
[ "$H" -le 1080 ] && [ "$H" -ge 900 ] || fail "the window is $W x $H: not fitted to the screen's height"
awk -v w="$W" -v h="$H" 'BEGIN { r = w / h; exit !(r > 0.55 && r < 0.575) }' || fail "$W x $H is not the game's portrait shape"
xprop -id "$WIN" WM_CLASS 2>/dev/null | grep -q '"swingcut"' || \
  { command -v xprop >/dev/null && fail "the window class is not swingcut: $(xprop -id "$WIN" WM_CLASS)"; }
xdotool windowfocus --sync "$WIN" 2>/dev/null
sleep 0.3
[ -n "${SC_KEEP_SHOTS:-}" ] && mkdir -p "$SC_KEEP_SHOTS" &&
  python3 "$HERE/../support/screen_capture.py" "$WORK/Xvfb_screen0" --png "$SC_KEEP_SHOTS/window_fit_screen.png"
xdotool key --clearmodifiers space
# Until the level's start is stored (the analytics outbox is written as the event happens), up to
# 30 s: a sanitized game beside a full test run can take seconds to answer the key.
for _ in $(seq 1 300); do
  grep -q '"status":"start"' "$DATA/analytics_progression.jsonl" 2>/dev/null && break
  sleep 0.1
done
stop
python3 - "$WORK/fit.json" <<'PY' || fail "Space did not start the level"
import json, sys
events = json.load(open(sys.argv[1]))["events"]
starts = [e for e in events if e.get("type") == "progression" and e.get("status") == "start"]
sys.exit(0 if len(starts) == 1 else "start events: %s" % starts)
PY
grep -q "^$W $H windowed$" "$DATA/window.txt" || fail "window.txt holds \"$(cat "$DATA/window.txt")\", not $W $H windowed"

# 2. Resized by hand.
start resized
wait_size "$W" "$H"
xdotool windowsize --sync "$WIN" 480 800
wait_size 480 800
sleep 3  # as below: the game's frames at the new size may lag the window manager
stop
grep -q "^480 800 windowed$" "$DATA/window.txt" || fail "after a resize window.txt holds \"$(cat "$DATA/window.txt")\""
python3 - "$WORK/resized.png" <<'PY' || fail "the resized window's picture"
import struct, sys
head = open(sys.argv[1], "rb").read(24)
w, h = struct.unpack(">II", head[16:24])
# 480 x 800 is wider than 9:16: the game keeps its shape, 450 x 800, between 15-pixel bars.
sys.exit(0 if (w, h) == (450, 800) else "the last frame is %d x %d, not the 450 x 800 view" % (w, h))
PY

# 3. Remembered, then fullscreen.
start fullscreen
wait_size 480 800
if [ -z "$WM_PID" ]; then
  stop
  echo "note: no window manager (openbox) installed, so fullscreen is not checked"
  exit 0
fi
xdotool windowfocus --sync "$WIN" 2>/dev/null
sleep 0.3
xdotool key --clearmodifiers F11
wait_size 1920 1080
# The window manager's answer is in; the game's next frames, at the new size, may take a while
# under the sanitizers beside a full test run.
sleep 3
# The screen itself: the bars are the sky's blue (at mid-height between #4fb3f6 and #9fdcff), and
# the game fills its 608 columns in the middle, with no bar colour just inside either edge.
CAPTURE=(python3 "$HERE/../support/screen_capture.py" "$WORK/Xvfb_screen0")
"${CAPTURE[@]}" --at 100,540 1800,540 655,540 1264,540 662,1070 1257,1070 960,540 >"$WORK/screen.txt" ||
  fail "the screen could not be read"
[ -n "${SC_KEEP_SHOTS:-}" ] && mkdir -p "$SC_KEEP_SHOTS" && "${CAPTURE[@]}" --png "$SC_KEEP_SHOTS/window_fullscreen_screen.png"
python3 - "$WORK/screen.txt" <<'PY' || fail "the fullscreen screen is not the game between two bars: $(tr '\n' ';' <"$WORK/screen.txt")"
import sys
at = {}
for line in open(sys.argv[1]):
    point, r, g, b = line.split()
    at[point] = (int(r), int(g), int(b))
bar = lambda p: abs(p[0] - 0x77) <= 12 and abs(p[1] - 0xc7) <= 12 and abs(p[2] - 0xfa) <= 12
bars = ["100,540", "1800,540", "655,540", "1264,540"]
inside = ["662,1070", "1257,1070"]
bad = [p for p in bars if not bar(at[p])] + [p for p in inside if bar(at[p])]
sys.exit("; ".join("%s is %s" % (p, at[p]) for p in bad) if bad else 0)
PY
stop
grep -q "^480 800 fullscreen$" "$DATA/window.txt" || fail "in fullscreen window.txt holds \"$(cat "$DATA/window.txt")\""
grep -q "platform: fullscreen" "$WORK/run.log" || fail "no line about going fullscreen"
python3 - "$WORK/fullscreen.png" <<'PY' || fail "the fullscreen picture"
import struct, sys
head = open(sys.argv[1], "rb").read(24)
w, h = struct.unpack(">II", head[16:24])
sys.exit(0 if (w, h) == (608, 1080) else "the last frame is %d x %d, not the 608 x 1080 view" % (w, h))
PY

[ -n "${SC_KEEP_SHOTS:-}" ] && mkdir -p "$SC_KEEP_SHOTS" && for n in fit resized fullscreen; do cp "$WORK/$n.png" "$SC_KEEP_SHOTS/window_$n.png"; done
echo "fitted $W x $H, resized 480 x 800 and kept, fullscreen 1920 x 1080 (the game 608 x 1080 in the middle) and kept"
