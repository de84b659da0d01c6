#!/usr/bin/env bash
# Installs what the project needs, then builds and runs every test three times: a debug build (which
# also compiles the samples and benchmarks), an address + undefined-behaviour sanitizer build, and
# an optimised Release build (what players run; the optimiser finds what debug code hides).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
for preset in debug asan release-tests; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
