#!/usr/bin/env bash
# Sets up, builds with warnings as errors and runs every test, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DBRINDLEMOOR_WERROR=ON
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
# Once more, every test in one process and in order: no test may leave state behind for the next
# (ctest gives each test a process of its own). Skipped when ctest was given a selection.
if [ "$#" -eq 0 ]; then
  if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BRINDLEMOOR_RESOURCES="$PWD" \
       tests/brindlemoor_tests --gtest_brief=1 >one_process.log 2>&1; then
    echo "The tests fail when they run in one process (the whole output: build/one_process.log):"
    grep -E -A12 'Failure|^\[  FAILED  \]' one_process.log | head -300
    exit 1
  fi
  echo "One process: $(grep -E '^\[  PASSED  \]' one_process.log)"
fi
