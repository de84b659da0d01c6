#!/bin/bash
# The installed game, as a player gets it: `cmake --install` into a throw-away prefix, then checks of
# what a desktop reads (desktop entry, AppStream metadata, icons, manual page) and a run of the
# installed executable from / with a home folder of its own and nothing else in its environment.
# That home holds a data folder of an earlier version with level 3 and 250 coins saved: the first
# start moves it into the new data folder, plays level 3 with the built-in player and saves the
# reward on top of the 250 coins there.
#
#   install_test.sh CMAKE BUILD_DIR
set -u
CMAKE=${1:?cmake}
BUILD=${2:?the build folder}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/sc-install-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/prefix"
fail() { echo "FAIL: $*"; exit 1; }

"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install"; }

ID=com.example.swingcut
for f in bin/swingcut share/swingcut/assets/Scenes/Launch.json share/swingcut/assets/Font/Default.ttf \
         share/swingcut/assets/Font/LICENSE-DejaVu.txt share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml \
         share/man/man6/swingcut.6.gz share/doc/swingcut/LICENSE share/doc/swingcut/THIRD_PARTY_NOTICES \
         share/doc/swingcut/copyright share/doc/swingcut/CHANGELOG.md; do
  [ -e "$PREFIX/$f" ] || fail "$f is not installed"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$PREFIX/share/applications/$ID.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$PREFIX/share/metainfo/$ID.metainfo.xml" || fail "AppStream metadata"
fi
gzip -t "$PREFIX/share/man/man6/swingcut.6.gz" || fail "manual page is not gzip"
python3 - "$PREFIX/share/icons/hicolor" "$ID" <<'PY' || fail "icons"
import struct, sys
root, app_id = sys.argv[1], sys.argv[2]
for size in (16, 24, 32, 48, 64, 128, 256, 512):
    path = "%s/%dx%d/apps/%s.png" % (root, size, size, app_id)
    head = open(path, "rb").read(33)
    w, h = struct.unpack(">II", head[16:24])
    if head[:8] != b"\x89PNG\r\n\x1a\n" or (w, h) != (size, size):
        sys.exit("%s: not a %d x %d PNG (%d x %d)" % (path, size, size, w, h))
PY

# The player's home, with the data of an earlier version in its old place.
HOME_DIR="$WORK/home"
OLD="$HOME_DIR/.local/share/swingcut"
NEW="$HOME_DIR/.local/share/SwingCutTeam/SwingCut"
mkdir -p "$OLD"
cat >"$OLD/prefs.json" <<'JSON'
{"entries": {"Level": {"int": 3}, "data_center": {"string": "{\"keys\":[\"Money\"],\"values\":[250]}"}}}
JSON
run_game() {
  (cd / && env -i HOME="$HOME_DIR" PATH=/usr/bin:/bin LP_NUM_THREADS=2 ASAN_OPTIONS=detect_leaks=0 \
     "$PREFIX/bin/swingcut" "$@")
}

VERSION=$(run_game --version) || fail "--version exits with $?"
echo "$VERSION" | grep -Eq '^swingcut [0-9]+\.[0-9]+\.[0-9]+ \(.+\)$' || fail "--version printed \"$VERSION\""

run_game --headless --autoplay --levels 1 --seed 1 --report - >"$WORK/report.json" 2>"$WORK/run.log" \
  || { tail -20 "$WORK/run.log"; fail "the installed game exited with $?"; }
grep -qF "assets from $PREFIX/share/swingcut/assets" "$WORK/run.log" \
  || { grep "assets" "$WORK/run.log"; fail "the installed game did not use its installed assets"; }
grep -qF "moved the data folder" "$WORK/run.log" || fail "no line about moving the old data folder"
[ ! -e "$OLD" ] || fail "the old data folder is still there"

python3 - "$WORK/report.json" "$NEW/prefs.json" "$VERSION" <<'PY' || { tail -20 "$WORK/run.log"; fail "report or saved data"; }
import json, sys
report = json.load(open(sys.argv[1]))
prefs = json.load(open(sys.argv[2]))["entries"]
version_line = sys.argv[3]
if report["version"] not in version_line:
    sys.exit("report version %s, --version says %s" % (report["version"], version_line))
levels = report["levels"]
if len(levels) != 1 or levels[0]["level"] != 3:
    sys.exit("expected one won level, level 3 (the moved save), got %s" % [l.get("level") for l in levels])
won = levels[0]
if won["reward"] <= 0 or won["moneyAfter"] != 250 + 3 * won["reward"]:
    sys.exit("money after the level %s, expected 250 + 3 x %s" % (won["moneyAfter"], won["reward"]))
money = json.loads(prefs["data_center"]["string"])
saved = dict(zip(money["keys"], money["values"]))
if prefs["Level"]["int"] != 4 or saved.get("Money") != won["moneyAfter"]:
    sys.exit("saved Level %s, Money %s" % (prefs["Level"], saved.get("Money")))
print("installed game: %s; level 3 won, %d coins saved in the new data folder" % (version_line, saved["Money"]))
PY
