#!/bin/bash
# The executable's exit status and last line tell the truth: a run that did not do what it was
# asked (fewer levels won, a stopped launch, a store that could not be written) exits 1 with one
# "swingcut:" line saying why; output paths and recordings that cannot be used are usage errors
# (status 2) before anything runs; --quiet silences the chatter but never an error.
#
#   exit_codes_test.sh SWINGCUT ASSETS_DIR
set -u
SWINGCUT=${1:?the swingcut executable}
ASSETS=${2:?the assets folder}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0

# expect STATUS TEXT -- ARGS...: runs headless with a fresh data folder; the status must match and
# standard error must contain TEXT (empty: anything).
expect() {
  local status=$1 text=$2
  shift 3
  local data
  data=$(mktemp -d "$WORK/data.XXXX")
  "$SWINGCUT" --headless --seed 1 --data-dir "$data" "$@" >"$WORK/out" 2>"$WORK/err"
  local got=$?
  if [ "$got" -ne "$status" ] || { [ -n "$text" ] && ! grep -qF -- "$text" "$WORK/err"; }; then
    echo "FAIL: swingcut $* -> status $got (want $status), stderr must contain: $text"
    sed 's/^/    /' "$WORK/err" | tail -5
    failed=1
  fi
}

mkdir -p "$WORK/folder"
: >"$WORK/empty.rec"
expect 2 "--fixed-dt wants seconds from 0.001 to 0.1" -- --fixed-dt 1e-30
expect 2 "--fixed-dt wants seconds from 0.001 to 0.1" -- --fixed-dt 0.5
expect 2 "--replay: $WORK/folder: is a folder, not a file" -- --replay "$WORK/folder"
expect 2 "holds no recording" -- --replay "$WORK/empty.rec"
expect 2 "--report $WORK/missing/r.json: the folder $WORK/missing does not exist" -- --report "$WORK/missing/r.json"
expect 2 "--screenshot $WORK/folder is a folder" -- --screenshot "$WORK/folder"
expect 2 "--record $WORK/missing/in.rec: the folder" -- --record "$WORK/missing/in.rec"

# Fewer levels than asked for: the frame limit came first.
expect 1 "swingcut: 0 of the 2 levels asked for were won when the run stopped after 200 frames (its frame limit)" \
  -- --autoplay --levels 2 --frames 200 --quiet

# A configuration with no level stops the launch: an error, also under --quiet.
mkdir -p "$WORK/assets"
cp -r "$ASSETS"/. "$WORK/assets/"
python3 - "$WORK/assets/game_data.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
doc["levels"] = []
json.dump(doc, open(sys.argv[1], "w", encoding="utf-8"))
PY
expect 1 "swingcut: the launch stopped: game_data cannot be played" -- --assets "$WORK/assets" --quiet
if ! grep -qF '[error] game_data: "levels" holds no level' "$WORK/err"; then
  echo "FAIL: --quiet hid the error line that says what is wrong"
  failed=1
fi
if [ "$(tail -n 1 "$WORK/err")" != "swingcut: the launch stopped: game_data cannot be played (see the log above)" ]; then
  echo "FAIL: the reason is not the last line: $(tail -n 1 "$WORK/err")"
  failed=1
fi

# A play scene that cannot be loaded (damaged, or gone) ends every kind of run with status 1 and a
# last line naming its file, instead of leaving the launch screen up until the frame limit and
# reporting that as a success.
for damage in truncated missing; do
  scenes="$WORK/assets-$damage"
  mkdir -p "$scenes"
  cp -r "$ASSETS"/. "$scenes/"
  play="$scenes/Scenes/PlayScene.json"
  if [ "$damage" = truncated ]; then head -c 300 "$ASSETS/Scenes/PlayScene.json" >"$play"; else rm "$play"; fi
  for mode in "--frames 600" "--autoplay --levels 1" "--autoplay" "--levels 2"; do
    # shellcheck disable=SC2086  # the mode is several arguments
    expect 1 "swingcut: the scene $play could not be loaded" -- --assets "$scenes" $mode --quiet
    last=$(tail -n 1 "$WORK/err")
    if [ "$last" != "swingcut: the scene $play could not be loaded, so the game stopped (see the log above)" ]; then
      echo "FAIL: $damage play scene, $mode: the reason is not the last line: $last"
      failed=1
    fi
  done
done

# A store that cannot be written (no file may grow past 0 bytes, and the signal that would say so
# is ignored, so each write fails as on a full disk): the level is played, and the run says its
# progress was lost. Standard error goes through a pipe, which the file size limit does not touch.
store=$(mktemp -d "$WORK/store.XXXX")
(trap '' XFSZ; ulimit -f 0; exec "$SWINGCUT" --headless --seed 1 --data-dir "$store" --autoplay --levels 1 --quiet) \
  2>&1 >/dev/null | cat >"$WORK/err"
got=${PIPESTATUS[0]}
if [ "$got" -ne 1 ] || ! grep -q "^swingcut: progress was not saved: [0-9]* writes of the preference store in $store failed$" "$WORK/err"; then
  echo "FAIL: unwritable store -> status $got"; sed 's/^/    /' "$WORK/err" | tail -3; failed=1
fi

# The run that does what it was asked: status 0 and, under --quiet, nothing on standard error.
expect 0 "" -- --autoplay --levels 1 --quiet
if [ -s "$WORK/err" ]; then
  echo "FAIL: a clean --quiet run wrote to standard error:"; sed 's/^/    /' "$WORK/err" | head -5; failed=1
fi
exit $failed
