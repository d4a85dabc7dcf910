#!/usr/bin/env bash
# Regenerates docs/components.md from the registered types (build first).
set -euo pipefail
cd "$(dirname "$0")/.."
build/bin/nightwire --describe-types > docs/components.md
echo "docs/components.md written"
