#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to the game (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/brindlemoor "$@"
