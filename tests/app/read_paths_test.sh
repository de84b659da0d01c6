#!/bin/bash
# What once crashed the game, run through the executable: templates that copy themselves or each
# other, and a loop of symbolic links where the game reads its configuration, the save file, the
# scenes folder, the assets (--assets) or the data folder (--data-dir). Each run must end by
# itself (no signal, no sanitizer report) with a line naming the path and what is wrong.
#
#   read_paths_test.sh SWINGCUT ASSETS_DIR
set -u
SWINGCUT=${1:?the swingcut executable}
ASSETS=${2:?the assets folder}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0

fresh_assets() {
  rm -rf "$WORK/assets"
  cp -r "$ASSETS" "$WORK/assets"
}

# loop PATH: PATH and PATH.other point at each other.
loop() {
  ln -s "$1.other" "$1"
  ln -s "$1" "$1.other"
}

# add_child TEMPLATE CHILD: the template file Prefab/TEMPLATE.json gets a child copied from CHILD.
add_child() {
  python3 - "$WORK/assets/Prefab/$1.json" "$2" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
doc.setdefault("children", []).append({"template": sys.argv[2]})
json.dump(doc, open(sys.argv[1], "w", encoding="utf-8"))
PY
}

# expect WHAT STATUS TEXT ARGS...: the run must exit with STATUS (not a signal) and standard error
# must contain TEXT.
expect() {
  local what=$1 status=$2 text=$3
  shift 3
  "$SWINGCUT" --headless --seed 1 "$@" >"$WORK/out" 2>"$WORK/err"
  local got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$text" "$WORK/err"; then
    echo "FAIL: $what -> status $got (want $status), standard error must contain: $text"
    sed 's/^/    /' "$WORK/err" | grep -v '^    swingcut [0-9]' | tail -6
    failed=1
  fi
}

data() { mktemp -d "$WORK/data.XXXX"; }

fresh_assets
add_child Gain_1 Prefab/Gain_1
expect "a template that lists itself as a child" 0 "Prefab/Gain_1 → Prefab/Gain_1 (a cycle" \
  --assets "$WORK/assets" --data-dir "$(data)" --frames 120

fresh_assets
add_child Gain_1 Prefab/Gain_2
add_child Gain_2 Prefab/Gain_1
expect "two templates that list each other" 0 "Prefab/Gain_1 → Prefab/Gain_2" \
  --assets "$WORK/assets" --data-dir "$(data)" --frames 120

fresh_assets
rm "$WORK/assets/game_data.json"
loop "$WORK/assets/game_data.json"
expect "the configuration behind a link loop" 1 "$WORK/assets/game_data.json: is a loop of symbolic links" \
  --assets "$WORK/assets" --data-dir "$(data)" --frames 120

fresh_assets
rm -r "$WORK/assets/Scenes"
loop "$WORK/assets/Scenes"
expect "the scenes folder as a link loop" 1 "$WORK/assets/Scenes/Launch.json: is a loop of symbolic links" \
  --assets "$WORK/assets" --data-dir "$(data)" --frames 120

loop "$WORK/assets-loop"
expect "--assets as a link loop" 2 "the assets folder $WORK/assets-loop is a loop of symbolic links" \
  --assets "$WORK/assets-loop" --data-dir "$(data)" --frames 5

loop "$WORK/data-loop"
expect "--data-dir as a link loop" 2 "$WORK/data-loop" --assets "$ASSETS" --data-dir "$WORK/data-loop" --frames 5

# The save file: kept aside like a damaged one, and the run plays and saves from defaults.
store=$(data)
loop "$store/prefs.json"
expect "the save file as a link loop" 0 "$store/prefs.json are damaged (is a loop of symbolic links); kept as" \
  --assets "$ASSETS" --data-dir "$store" --frames 120
if [ ! -f "$store/prefs.json" ] || [ -L "$store/prefs.json" ]; then
  echo "FAIL: after a save file behind a link loop, no new store was written"
  failed=1
fi
exit $failed
