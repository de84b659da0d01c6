#!/bin/bash
# One seeded fuzz run: run_fuzz.sh TARGET SECONDS SEED... (files or folders; SC_FUZZ_SECONDS in
# the environment overrides SECONDS). The seeds are
# copied into a fresh corpus so the tree is never written; libFuzzer stops at the first crash,
# leak, time-out (10 s for one input) or memory blow-up (2 GB) and this script fails with its
# report. The last line gives the executions done, for the record.
set -u
target=${1:?fuzz target}
seconds=${2:?seconds}
shift 2
# A longer run of the tests themselves: SC_FUZZ_SECONDS=600 ctest --preset fuzz (bench/fuzz/fuzz_long.sh
# reads these commands for its seed lists and runs the targets itself, each pinned to a core).
seconds=${SC_FUZZ_SECONDS:-$seconds}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
for s in "$@"; do
  if [ -d "$s" ]; then cp "$s"/* "$work/corpus/"; else cp "$s" "$work/corpus/"; fi
done
cd "$work"
"$target" -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=1048576 \
  -print_final_stats=1 corpus >"$work/log" 2>&1
status=$?
runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$')
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/log"
  # The input that failed is kept where it can be replayed: TARGET FILE.
  keep=${SC_FUZZ_ARTIFACTS:-$(dirname "$target")/artifacts}
  mkdir -p "$keep" && cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$keep"/ 2>/dev/null
  echo "failing inputs kept in $keep"
  echo "$(basename "$target"): FAILED (status $status) after ${runs:-?} executions"
  exit 1
fi
echo "$(basename "$target"): ${runs:-?} executions in ${seconds} s, no crash, leak or hang"
