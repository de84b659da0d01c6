#!/usr/bin/env bash
# Installs what the project needs, then builds and runs every test twice: an address +
# undefined-behaviour sanitizer build that keeps the debug build's assertions (a caller's mistake
# fails loudly there, and a memory or undefined-behaviour fault stops the test), and an optimised
# Release build (what players run; the optimiser finds what unoptimised code hides; it also
# compiles the samples and benchmarks). Then a short seeded libFuzzer run of each file reader
# (clang-14, the `fuzz` preset). The plain `debug` preset is the developers' everyday build; the
# sanitized one checks everything it would, so CI does not build it a third time (the whole run
# must fit a two-core machine's budget).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
for preset in asan release-tests; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  # The checks of the tree's own files (label `tree`) read no build output: once, with the first.
  # The browser tests compare the page with the native executable: once, against the optimised
  # build players run (they build the page and drive a software-rendered browser). Whole levels
  # played for their outcome (label `outcome`) give the same figures in every build: once, in the
  # optimised one, where they take a fraction of the time.
  if [ "$preset" = asan ]; then
    ctest --preset "$preset" -j "$jobs" -LE '^(web|outcome)$'
  else
    ctest --preset "$preset" -j "$jobs" -LE '^tree$'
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
