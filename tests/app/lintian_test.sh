#!/bin/bash
# The Debian package of a release build, as `scripts/package.sh` makes it, checked by lintian: it
# must report no error and no warning (information lines are printed, not failed on). Also checks
# what the package must hold: the executable under /usr/games, Debian's changelog, the screenshot
# the metainfo names, and a hardened executable (bind-now, PIE, stack protector, fortified calls).
# Skipped (77) where lintian is not installed.
#
#   lintian_test.sh CPACK BUILD_DIR
set -u
CPACK=${1:?cpack}
BUILD=${2:?the release build folder}
command -v lintian >/dev/null || { echo "SKIP: lintian is not installed (bash scripts/setup.sh)"; exit 77; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/sc-lintian-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$BUILD" && "$CPACK" -G DEB -B "$WORK/out" >"$WORK/cpack.log" 2>&1) || { tail -30 "$WORK/cpack.log"; fail "cpack"; }
DEB=$(ls "$WORK"/out/swingcut_*.deb 2>/dev/null | head -1)
[ -n "$DEB" ] || { tail -30 "$WORK/cpack.log"; fail "no package was written"; }

dpkg-deb -c "$DEB" >"$WORK/contents"
for f in ./usr/games/swingcut ./usr/share/doc/swingcut/changelog.gz ./usr/share/swingcut/screenshots/play.png \
         ./usr/share/applications/com.example.swingcut.desktop; do
  grep -q " $f\$" "$WORK/contents" || fail "$f is not in the package"
done
if grep -q " ./usr/bin/" "$WORK/contents"; then fail "the package puts files in /usr/bin: $(grep ' ./usr/bin/' "$WORK/contents")"; fi
dpkg-deb -x "$DEB" "$WORK/root"
zcat "$WORK/root/usr/share/doc/swingcut/changelog.gz" | head -1 | grep -q "^swingcut ($(dpkg-deb -f "$DEB" Version))" \
  || fail "changelog.gz does not start with this version's entry"
BIN="$WORK/root/usr/games/swingcut"
readelf -d "$BIN" | grep -q "BIND_NOW\|FLAGS.*NOW" || fail "the executable is not linked with bind-now"
readelf -h "$BIN" | grep -q "DYN (Position-Independent Executable\|Type:.*DYN" || fail "the executable is not PIE"
readelf -lW "$BIN" | grep -q "GNU_RELRO" || fail "the executable has no read-only relocations"
readelf -sW --dyn-syms "$BIN" | grep -q "__stack_chk_fail" || fail "the executable has no stack protector"
readelf -sW --dyn-syms "$BIN" | grep -q "_chk@" || fail "the executable calls no fortified function"

# --tag-display-limit 0: every instance shown; the exit status reports errors and warnings.
lintian --fail-on error,warning --tag-display-limit 0 --info "$DEB" >"$WORK/lintian.log" 2>&1
status=$?
cat "$WORK/lintian.log"
[ $status -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
echo "lintian: no error or warning for $(basename "$DEB")"
