#!/bin/bash
# The long fuzz run: every file reader's libFuzzer target for SECONDS each (default 300), seeded
# from the shipped assets exactly like the short runs of the tests (the seed lists are read from
# the fuzz preset's test commands, so the two never drift apart), under the address and
# undefined-behaviour sanitizers.
#
#   bash bench/fuzz/fuzz_long.sh [SECONDS] [CORES] [WORK] [TARGETS]
#
# TARGETS (default: all) is a comma-separated list of target names, to run one again after a fix.
# CORES is a taskset list (default 2-4: cores 0 and 1 are kept free for timing runs); each target
# runs alone on one of its cores, as many at once as there are cores. WORK (default: a new folder
# under /tmp) keeps each target's corpus, log and failing inputs; it must lie outside the tree,
# which is never written. Prints one line per target with its executions, its coverage (libFuzzer's
# cov: edges and ft: features) when the seeds were loaded and at the end, its corpus size and its
# finds, then the total; the same lines go to WORK/summary.txt. Fails when any target found a
# crash, a leak, a hang (10 s for one input) or a memory blow-up (2 GB).
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2
tree=$(pwd)
seconds=${1:-300}
cores=${2:-2-4}
work=${3:-$(mktemp -d /tmp/swingcut-fuzz.XXXXXX)}
only=${4:-}
mkdir -p "$work" && work=$(cd "$work" && pwd)
case "$work/" in "$tree"/*) echo "fuzz_long.sh: $work is inside the tree; give a folder outside it" >&2; exit 2 ;; esac

cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz -j 4 >/dev/null || exit 1

# One line per target: NAME<TAB>EXECUTABLE<TAB>SEED<TAB>SEED...
ctest --preset fuzz --show-only=json-v1 2>/dev/null | python3 -c '
import json, sys
for t in json.load(sys.stdin)["tests"]:
    cmd = t["command"]  # run_fuzz.sh TARGET SECONDS SEED...
    print("\t".join([t["name"], cmd[1]] + cmd[3:]))
' >"$work/all_targets.tsv" || exit 1
if [ -n "$only" ]; then
  grep -E "^(${only//,/|})"$'\t' "$work/all_targets.tsv" >"$work/targets.tsv" || { echo "fuzz_long.sh: no target among: $only" >&2; exit 2; }
else
  cp "$work/all_targets.tsv" "$work/targets.tsv"
fi

# Expands a taskset list ("2-4,7") into single cores.
core_list=()
IFS=, read -ra parts <<<"$cores"
for p in "${parts[@]}"; do
  if [[ $p == *-* ]]; then for ((c = ${p%-*}; c <= ${p#*-}; c++)); do core_list+=("$c"); done; else core_list+=("$p"); fi
done
[ ${#core_list[@]} -gt 0 ] || { echo "fuzz_long.sh: no cores in '$cores'" >&2; exit 2; }

# run_one NAME EXECUTABLE CORE SEED...: the corpus starts as a copy of the seeds and grows in WORK.
run_one() {
  local name=$1 exe=$2 core=$3
  shift 3
  local dir="$work/$name"
  # A run again in the same WORK starts from the corpus the last one grew; its finds are its own.
  rm -rf "$dir/finds" "$dir/status"
  mkdir -p "$dir/corpus" "$dir/finds"
  for s in "$@"; do
    if [ -d "$s" ]; then cp "$s"/* "$dir/corpus/"; else cp "$s" "$dir/corpus/"; fi
  done
  (cd "$dir" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy taskset -c "$core" "$exe" -seed=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=1048576 -print_final_stats=1 \
    -artifact_prefix="$dir/finds/" corpus >"$dir/log" 2>&1)
  echo $? >"$dir/status"
}

# Up to one target per core at a time; a core is handed to the next target when its run ends.
declare -A busy=()
while IFS=$'\t' read -r name exe seeds; do
  while :; do
    for c in "${core_list[@]}"; do
      pid=${busy[$c]:-}
      if [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null; then free=$c; break 2; fi
    done
    wait -n 2>/dev/null || sleep 1
  done
  read -ra seed_args <<<"${seeds//$'\t'/ }"
  run_one "$name" "$exe" "$free" "${seed_args[@]}" &
  busy[$free]=$!
  echo "started $name on core $free" >&2
done <"$work/targets.tsv"
wait

failed=0
: >"$work/summary.txt"
while IFS=$'\t' read -r name _; do
  dir="$work/$name"
  log="$dir/log"
  # "#N INITED cov: C ft: F corp: K/..." once the seeds are in; "#N DONE cov: ..." at the end.
  start=$(grep -m1 -E '^#[0-9]+[[:space:]]+INITED' "$log")
  end=$(grep -E '^#[0-9]+[[:space:]]+(DONE|NEW|REDUCE|pulse|INITED)' "$log" | tail -n 1)
  field() { sed -nE "s/.* $1: ([0-9]+).*/\1/p" <<<"$2"; }
  corp() { sed -nE 's/.* corp: ([0-9]+)\/.*/\1/p' <<<"$1"; }
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  finds=$(find "$dir/finds" -type f -printf '%f ' 2>/dev/null)
  status=$(cat "$dir/status" 2>/dev/null || echo '?')
  [ "$status" = 0 ] && [ -z "$finds" ] || failed=1
  printf '%s: %s executions in %s s, cov %s -> %s, ft %s -> %s, corpus %s -> %s, status %s, finds: %s\n' \
    "$name" "${runs:-?}" "$seconds" "$(field cov "$start")" "$(field cov "$end")" "$(field ft "$start")" \
    "$(field ft "$end")" "$(corp "$start")" "$(corp "$end")" "$status" "${finds:-none}" >>"$work/summary.txt"
done <"$work/targets.tsv"
total=$(awk '{ total += $2 } END { print total }' "$work/summary.txt")
echo "total: $total executions" >>"$work/summary.txt"
cat "$work/summary.txt"
echo "corpora, logs and failing inputs: $work"
exit $failed
