#!/bin/bash
# The sample scene in a real window under Xvfb, clicked with a real mouse through xdotool: a press
# and release on the button's centre runs its onClick, which logs "sample: button pressed 1".
# The centre comes from the scene file's layout (tools/ui_layout.py, for the default 720 × 1280
# window). Skipped (exit 77) when Xvfb, xdotool or python3 is missing.
#
#   sample_click_test.sh SWINGCUT ASSETS_DIR
set -u
SWINGCUT=${1:?the swingcut executable}
ASSETS=${2:?the assets folder}
HERE=$(cd "$(dirname "$0")" && pwd)
TOOLS="$HERE/../../tools"

# shellcheck source=../support/xvfb_session.sh
source "$HERE/../support/xvfb_session.sh"
xvfb_session 150 200

# Window pixels (origin top left) of the button's centre: the scene's root canvas laid out as the
# root of an interface file.
BUTTON_AT=$(python3 - "$ASSETS/Scenes/Sample.json" "$TOOLS" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[2])
import ui_layout
scene = json.load(open(sys.argv[1], encoding="utf-8"))
canvas = [o for o in scene["objects"] if o.get("name") == "Canvas"]
if not canvas:
    sys.exit("no Canvas object in " + sys.argv[1])
x, y = ui_layout.centre_of(canvas[0], "Button")
print("%d %d" % (x, y))
PY
) || { echo "FAIL: no button position"; exit 1; }


mkdir -p "$WORK/data"
SDL_AUDIODRIVER=dummy "$SWINGCUT" --scene Sample --assets "$ASSETS" --data-dir "$WORK/data" --seed 1 \
  --fixed-dt 0.016666667 --frames 3000 >"$WORK/run.log" 2>&1 &
GAME_PID=$!

WIN=$(game_window)
if [ -z "$WIN" ]; then
  echo "FAIL: no window"; cat "$WORK/run.log"; exit 1
fi
# The window loop says when the scene's first frame is on the window.
if ! wait_for_line "$WORK/run.log" "swingcut: scene Sample on screen" "$GAME_PID"; then
  echo "FAIL: the scene never came on screen"; tail -20 "$WORK/run.log"; exit 1
fi
# shellcheck disable=SC2086
xdotool mousemove --window "$WIN" $BUTTON_AT
sleep 0.2
xdotool mousedown 1
sleep 0.12
xdotool mouseup 1

PRESSED=""
for _ in $(seq 1 150); do
  if grep -q "sample: button pressed 1" "$WORK/run.log"; then PRESSED=yes; break; fi
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.1
done
sleep 0.3
grep -q "sample: button pressed 1" "$WORK/run.log" && PRESSED=yes
# A window closed from outside quits like a click on its close box.
kill "$GAME_PID" 2>/dev/null
wait "$GAME_PID"
GAME_PID=""

if [ -z "$PRESSED" ]; then
  echo "FAIL: the click at $BUTTON_AT did not press the button"; tail -20 "$WORK/run.log"; exit 1
fi
if [ "$(grep -c "sample: button pressed" "$WORK/run.log")" -ne 1 ]; then
  echo "FAIL: one click pressed the button more than once"; grep "sample: button pressed" "$WORK/run.log"; exit 1
fi
echo "PASS: the click at $BUTTON_AT pressed the button"
