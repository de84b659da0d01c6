#!/usr/bin/env bash
# Installs what the project needs, then builds and runs every test three times: a debug build (which
# also compiles the samples and benchmarks), an address + undefined-behaviour sanitizer build and an
# optimised Release build (what players run; the optimiser finds what debug code hides), the checks
# of the tree's own files only with the first since they read no build output; then a
# short seeded libFuzzer run of each file reader (clang-14, the `fuzz` preset).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
for preset in debug asan release-tests; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  # The browser test compares the page with the native executable; once, against the optimised
  # build players run, is enough (it builds the page and drives a software-rendered browser).
  # The checks of the tree's own files (label `tree`) read no build output: once, with the first.
  if [ "$preset" = debug ]; then
    ctest --preset "$preset" -j "$jobs" -LE '^web$'
  elif [ "$preset" = release-tests ]; then
    ctest --preset "$preset" -j "$jobs" -LE '^tree$'
  else
    ctest --preset "$preset" -j "$jobs" -LE '^(web|tree)$'
  fi
done

if command -v clang++-14 >/dev/null && [ -e /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a ] ||
   ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "== fuzz build"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  echo "== fuzz runs (seconds each, seeded from the shipped assets)"
  ctest --preset fuzz -j "$jobs"
else
  echo "== fuzz runs SKIPPED: clang++-14 or libFuzzer (libfuzzer-14-dev) is not installed; scripts/setup.sh installs them"
fi
