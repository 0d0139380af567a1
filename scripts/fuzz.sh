#!/usr/bin/env bash
# A fuzzing session of one target for a number of seconds:
#
#   scripts/fuzz.sh TARGET SECONDS     TARGET: envelope, saved_game, settings, lang_table, replay, motd
#
# Builds the target into ./build-fuzz (clang, ASan and UBSan, the game's code instrumented for
# coverage) and fuzzes from its seed corpus in tests/fuzz/corpus/TARGET. Inputs that reach new
# code are kept in build-fuzz/corpus/TARGET; an input that crashes is written to
# build-fuzz/crash-TARGET-... and the script fails. Add a small crashing input to the seed corpus
# once it is fixed, so that CI replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS (TARGET: $(ls tests/fuzz/corpus | tr '\n' ' '))" >&2
  exit 2
fi
target="$1"
seconds="$2"
if [ ! -d "tests/fuzz/corpus/$target" ]; then
  echo "fuzz.sh: no fuzz target \"$target\" (there are: $(ls tests/fuzz/corpus | tr '\n' ' '))" >&2
  exit 2
fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DBRINDLEMOOR_SANITIZE=ON -DBRINDLEMOOR_FUZZ=ON -DBRINDLEMOOR_TESTS=OFF \
      -DBRINDLEMOOR_BENCH=OFF > /dev/null
cmake --build build-fuzz -j "$(nproc)" --target "fuzz_$target"
mkdir -p "build-fuzz/corpus/$target"
# The stored-file targets keep a live game between inputs (its console grows), so libFuzzer's leak
# check after each input would scan the whole heap every time and slow them twentyfold; CI's runs
# over the corpora check them.
case "$target" in
  envelope|saved_game|settings) leaks=0 ;;
  *) leaks=1 ;;
esac
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Large seeds (the deeply nested regressions) are cut to max_len while fuzzing; CI runs them whole.
exec "build-fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 -detect_leaks="$leaks" \
     -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="build-fuzz/crash-$target-" \
     "build-fuzz/corpus/$target" "tests/fuzz/corpus/$target"
