#!/usr/bin/env bash
# Sets up, builds with warnings as errors and runs every test, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DBRINDLEMOOR_WERROR=ON
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
