# Sourced by the window tests: one private Xvfb display per test.
#
#   xvfb_session FIRST LAST        (XVFB_SCREEN=WxHxD for another screen than 800x1400x24,
#                                   XVFB_FRAMEBUFFER=1 to keep the screen's pixels in a file)
#
# Skips the test (exit 77) when Xvfb, xdotool or python3 is missing; makes a scratch folder $WORK;
# starts Xvfb on the first free display number in FIRST..LAST (each test keeps its own range, so
# tests running at once never share a display; a number another session's server holds is
# skipped) and exports DISPLAY. The caller sets GAME_PID to the
# game it starts; on exit the game and Xvfb are stopped and $WORK is removed.
#
#   wait_for_line FILE TEXT PID
#
# Waits until FILE holds a line with TEXT (the game's own readiness lines, such as "swingcut: scene
# PlayScene on screen"); fails when the process PID ends first or after 60 s.

XVFB_PID=""
GAME_PID=""

xvfb_cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  [ -n "${WORK:-}" ] && rm -rf "$WORK"
}

xvfb_session() {
  local first=$1 last=$2 tool n
  for tool in Xvfb xdotool python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
  WORK=$(mktemp -d)
  trap xvfb_cleanup EXIT
  # -nolisten tcp keeps the display off the network.
  # XVFB_FRAMEBUFFER=1: the screen's pixels are also kept in $WORK/Xvfb_screen0 (an XWD image,
  # screen_capture.py reads it), so a test can see the whole screen, bars and all.
  local fb=()
  [ "${XVFB_FRAMEBUFFER:-0}" = 1 ] && fb=(-fbdir "$WORK")
  # A number can look free here and still be taken: an X server of another session on this machine
  # listens on the same number's abstract socket without any file in this /tmp. Our Xvfb then exits
  # at once, while clients (the game, xdotool) quietly reach the other server. So a display counts
  # as ours once our Xvfb has made its own socket file and still runs; otherwise the next number is
  # tried.
  for n in $(seq "$first" "$last"); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${XVFB_SCREEN:-800x1400x24}" "${fb[@]}" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 100); do
      kill -0 "$XVFB_PID" 2>/dev/null || break
      [ -S "/tmp/.X11-unix/X$n" ] && xdotool getmouselocation >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  done
  echo "FAIL: no display number in $first..$last could be started"; cat "$WORK/xvfb.log"; exit 1
}

# game_window: prints the id of the game's window once it is up (the first of its name), waiting
# up to 30 s; prints nothing when none came up.
game_window() {
  local win=""
  for _ in $(seq 1 300); do
    win=$(xdotool search --name "Swing Cut" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  echo "$win"
}

wait_for_line() {
  local file=$1 text=$2 pid=$3
  for _ in $(seq 1 600); do
    grep -qF "$text" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || { grep -qF "$text" "$file" 2>/dev/null; return; }
    sleep 0.1
  done
  return 1
}
