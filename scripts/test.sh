#!/usr/bin/env bash
# Sets up, builds with warnings as errors and runs every test, headless. Then the same tests once
# more in ./build-asan, built with AddressSanitizer (leaks checked) and UndefinedBehaviorSanitizer,
# and the fuzz targets over their corpora in ./build-fuzz (clang's libFuzzer, the same
# sanitizers). BRINDLEMOOR_SANITIZERS=0 skips those two. Arguments go to every ctest run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DBRINDLEMOOR_WERROR=ON
jobs="$(nproc)"
took() { echo "== $1 took $((SECONDS - start)) s"; }

start=$SECONDS
(cd build && ctest --output-on-failure -j "$jobs" "$@")
took "the tests"
# Once more, every test in one process and in order: no test may leave state behind for the next
# (ctest gives each test a process of its own). Skipped when ctest was given a selection.
if [ "$#" -eq 0 ]; then
  start=$SECONDS
  if ! (cd build && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BRINDLEMOOR_RESOURCES="$PWD" \
       tests/brindlemoor_tests --gtest_brief=1 >one_process.log 2>&1); then
    echo "The tests fail when they run in one process (the whole output: build/one_process.log):"
    grep -E -A12 'Failure|^\[  FAILED  \]' build/one_process.log | head -300
    exit 1
  fi
  echo "One process: $(grep -E '^\[  PASSED  \]' build/one_process.log)"
  took "the one-process run"
fi
if [ "${BRINDLEMOOR_SANITIZERS:-1}" = 0 ]; then exit 0; fi

# Line tables are all the sanitizers' stacks need, and much quicker to build than full debug data.
lines_only=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
start=$SECONDS
cmake -S . -B build-asan "${lines_only[@]}" -DBRINDLEMOOR_SANITIZE=ON -DBRINDLEMOOR_BENCH=OFF
cmake --build build-asan -j "$jobs"
took "the sanitizer build"
start=$SECONDS
(cd build-asan && ctest --output-on-failure -j "$jobs" "$@")
took "the tests under the sanitizers"

start=$SECONDS
cmake -S . -B build-fuzz "${lines_only[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DBRINDLEMOOR_SANITIZE=ON -DBRINDLEMOOR_FUZZ=ON -DBRINDLEMOOR_TESTS=OFF -DBRINDLEMOOR_BENCH=OFF
cmake --build build-fuzz -j "$jobs" --target fuzz_targets
(cd build-fuzz && ctest --output-on-failure -j "$jobs" "$@")
took "the fuzz targets' build and corpus runs"
