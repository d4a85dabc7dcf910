#!/usr/bin/env bash
# Builds everything (the game, the tools, every test and benchmark) and runs the whole test
# suite. Without a display the tests run under a virtual X server (xvfb-run), so the window
# and drawing tests run too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# NW_WERROR=ON (set by CI) makes every compiler warning an error.
cmake --preset release -DNW_WERROR="${NW_WERROR:-OFF}" >/dev/null
cmake --build --preset release
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset release
fi
exec ctest --preset release
