#!/usr/bin/env bash
# test.sh -- sets up, builds and runs every test: the debug build, the sanitizer build, then the
# 32-bit Windows build with its tests under Wine; then fuzzes each mission library for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
for preset in dev asan windows; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

# The fuzz targets (clang, libFuzzer), the three libraries at once; a finding fails the run.
cmake --preset fuzz
cmake --build --preset fuzz
bash tests/fuzz/run_fuzzers.sh build/fuzz 60
