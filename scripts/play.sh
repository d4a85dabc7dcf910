#!/usr/bin/env bash
# Builds the game alone (no tests, no benchmarks: scripts/test.sh builds those) and runs
# it: a window when a display is present, otherwise the headless demo, which plays a level
# in a fresh temporary data folder and prints what happens.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target nightwire
exec build/bin/nightwire "$@"
