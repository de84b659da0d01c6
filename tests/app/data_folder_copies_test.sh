#!/bin/bash
# One game per data folder, and the crash report, through the executable.
#
# Two copies on one folder: while the first plays (held still with SIGSTOP, so the folder cannot
# change under the comparison), a second copy started on the same folder must say the folder is in
# use, exit with status 3 and leave every file as it was; the first then finishes and every coin
# it paid is in the store.
#
# A crash: a run killed by SIGSEGV leaves a report in its data folder (version, build, signal,
# backtrace, the log's last lines) and says where; the next start mentions it once, the one after
# does not.
#
#   data_folder_copies_test.sh SWINGCUT ASSETS_DIR
set -u
SWINGCUT=${1:?the swingcut executable}
ASSETS=${2:?the assets folder}
WORK=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# start NAME ARGS...: runs swingcut in the background with its log (information on standard
# output, warnings and errors on standard error) on a pipe, and reads that pipe until the line
# saying the data folder is locked (the copy then holds the folder). Sets PID; the rest of the log
# goes to $WORK/NAME.err.
start() {
  local name=$1
  shift
  mkfifo "$WORK/$name.pipe"
  "$SWINGCUT" --headless --seed 1 --assets "$ASSETS" "$@" >"$WORK/$name.pipe" 2>&1 &
  PID=$!
  pids+=("$PID")
  exec {fd}<"$WORK/$name.pipe"
  local line
  while IFS= read -r line <&"$fd"; do
    echo "$line" >>"$WORK/$name.err"
    case $line in *"locked for this copy"*) break ;; esac
  done
  cat <&"$fd" >>"$WORK/$name.err" &
  exec {fd}<&-
}

snapshot() { (cd "$1" && find . -printf '%p %s %T@\n' | sort); }

# --- two copies on one folder
data=$(mktemp -d "$WORK/data.XXXX")
start first --autoplay --levels 2 --data-dir "$data" --report "$WORK/first.json"
first=$PID
kill -STOP "$first"
before=$(snapshot "$data")
"$SWINGCUT" --headless --seed 1 --assets "$ASSETS" --autoplay --levels 1 --data-dir "$data" >"$WORK/second.err" 2>&1
status=$?
after=$(snapshot "$data")
kill -CONT "$first"
[ "$status" -eq 3 ] || fail "the second copy exited with $status, not 3"
grep -qF "swingcut: the data folder $data is in use by another copy of Swing Cut (process $first)" "$WORK/second.err" ||
  fail "the second copy did not say the folder is in use: $(tail -n 2 "$WORK/second.err")"
[ "$before" = "$after" ] || fail "the second copy changed the data folder: $(diff <(echo "$before") <(echo "$after"))"
wait "$first"
status=$?
[ "$status" -eq 0 ] || fail "the first copy exited with $status: $(tail -n 3 "$WORK/first.err")"
python3 - "$WORK/first.json" "$data/prefs.json" <<'PY' || failed=1
import json, sys
report = json.load(open(sys.argv[1]))
store = json.load(open(sys.argv[2]))["entries"]
levels = report["levels"]
paid = levels[-1]["moneyAfter"] if levels else None
saved = json.loads(store["data_center"]["string"]) if "data_center" in store else {}
money = dict(zip(saved.get("keys", []), saved.get("values", []))).get("Money")
if len(levels) != 2 or not paid or money != paid:
    print(f"FAIL: the first copy played {len(levels)} levels and paid up to {paid} coins; the store holds {money}")
    sys.exit(1)
PY

# --- a crash report
data=$(mktemp -d "$WORK/data.XXXX")
start crash --frames 100000000 --data-dir "$data"
crashed=$PID
kill -SEGV "$crashed"
wait "$crashed"
status=$?
[ "$status" -eq 139 ] || fail "the crashed run exited with $status, not 128 + SIGSEGV"
wait
report="$data/crash-report.txt"
grep -qF "swingcut: the game crashed (SIGSEGV (invalid memory access)); a report is in $report" "$WORK/crash.err" ||
  fail "the crash did not say where the report is: $(tail -n 2 "$WORK/crash.err")"
if [ ! -f "$report" ]; then
  fail "no report at $report"
else
  for part in "Swing Cut crash report" "version: " "build: " "signal: 11 SIGSEGV" "backtrace:" "last log lines:" \
    "swingcut: data folder $data locked for this copy"; do
    grep -qF -- "$part" "$report" || fail "the report has no \"$part\""
  done
  frames=$(sed -n '/^backtrace:/,/^last log lines:/p' "$report" | grep -c '\[0x')
  [ "$frames" -ge 3 ] || fail "the report's backtrace has $frames frames"
fi
"$SWINGCUT" --headless --seed 1 --assets "$ASSETS" --frames 3 --data-dir "$data" >"$WORK/next.err" 2>&1
[ "$(grep -c "the last run crashed; its report is $data/crash-report-seen.txt" "$WORK/next.err")" -eq 1 ] ||
  fail "the next start did not mention the report once: $(grep crash "$WORK/next.err")"
"$SWINGCUT" --headless --seed 1 --assets "$ASSETS" --frames 3 --data-dir "$data" >"$WORK/third.err" 2>&1
! grep -q "crashed" "$WORK/third.err" || fail "the start after that mentioned the crash again"
exit $failed
