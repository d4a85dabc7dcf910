#!/usr/bin/env bash
# Checks that every C++ source follows the committed .clang-format style.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is not installed; skipping the style check"
    exit 0
fi
# Files deleted in the work tree but not yet in the index are skipped.
files=()
while IFS= read -r -d '' f; do
    [ -f "$f" ] && files+=("$f")
done < <(git ls-files -z '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
