#!/bin/bash
# The long fuzz run: every file reader's libFuzzer target for SECONDS each (default 300), seeded
# from the shipped assets exactly like the short runs of the tests, under the address and
# undefined-behaviour sanitizers. Prints one line per target with its executions, then the total;
# fails when any target found a crash, a leak or a hang.
#
#   bash bench/fuzz/fuzz_long.sh [SECONDS] [JOBS]
set -uo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-300}
jobs=${2:-2}
cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz -j "$jobs" >/dev/null || exit 1
log=$(mktemp)
trap 'rm -f "$log"' EXIT
SC_FUZZ_SECONDS=$seconds ctest --preset fuzz -j "$jobs" --timeout $((seconds + 300)) -V >"$log" 2>&1
status=$?
grep -E "^[0-9]+: fuzz_[a-z_]+: " "$log" | sed 's/^[0-9]*: //' | sort
grep -E "^[0-9]+: fuzz_[a-z_]+: [0-9]+ executions" "$log" | awk '{ total += $3 } END { print "total: " total " executions" }'
exit $status
