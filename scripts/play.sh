#!/usr/bin/env bash
# Builds Nightwire and runs it: a window when a display is present, otherwise
# the headless demo that plays a level and prints what happens.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/bin/nightwire "$@"
