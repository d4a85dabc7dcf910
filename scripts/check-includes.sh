#!/usr/bin/env bash
# Checks the direction of includes between the layers (platform <- kit <- game <- app: a layer
# includes nothing above it) and that a folder's internal headers (Bullet, Recast and OpenAL
# conversions, the trigger pair tracker, implementation headers, the dynamic library loaders of
# the window, the audio device and the navigation mesh, and every header of the navigation mesh
# library) are included only from their own folder and its tests.
set -euo pipefail
cd "$(dirname "$0")/.."

# Layers a layer may not include.
forbidden_for() {
    case "$1" in
        platform) echo "kit game app tools" ;;
        kit) echo "game app tools" ;;
        game) echo "app tools" ;;
        *) echo "" ;;
    esac
}

# True when header (a path from the repository root) is internal to its folder.
is_internal() {
    local header="$1" name folder
    name="${header##*/}"
    folder="${header%/*}"
    case "$name" in
        *Conversions.h | TriggerPairTracker.h | *Impl.h) return 0 ;;
    esac
    case "$folder" in
        platform/window | platform/audio | platform/navigation)
            [[ "$name" == *Library.h ]] && return 0 ;;
        platform/navmesh) return 0 ;;
    esac
    return 1
}

failures=0
while IFS= read -r match; do
    file="${match%%:*}"
    rest="${match#*:}"
    line="${rest%%:*}"
    text="${rest#*:}"
    [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    header="${BASH_REMATCH[1]}"
    layer="${file%%/*}"
    target="${header%%/*}"
    for bad in $(forbidden_for "$layer"); do
        if [ "$target" = "$bad" ]; then
            echo "$file:$line: a $layer/ file includes \"$header\" from $bad/, a higher layer"
            failures=$((failures + 1))
        fi
    done
    if is_internal "$header"; then
        folder="${header%/*}"
        own="${file%/*}"
        if [ "$own" != "$folder" ] && [ "$own" != "tests/$folder" ]; then
            echo "$file:$line: \"$header\" is internal to $folder/ and may be included only there"
            failures=$((failures + 1))
        fi
    fi
done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
             platform kit game app tools tests bench 2>/dev/null || true)

if [ "$failures" -gt 0 ]; then
    echo "$failures include(s) break the layering"
    exit 1
fi
echo "includes follow the layering"
