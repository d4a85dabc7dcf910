#!/usr/bin/env bash
# Bakes the navigation mesh of every level in the build list and stores it in
# assets/navmesh, so the game loads the meshes instead of baking them at each start. Run it
# after changing a level's floors, walls or navigation settings: a level whose shipped mesh
# no longer matches is baked at load (and the test ShippedNavMeshes fails until this is run).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target nightwire
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
levels=$(grep -c '"scenes/Level' assets/build.json 2>/dev/null || true)
rm -rf assets/navmesh
mkdir -p assets/navmesh
for ((n = 1; n <= ${levels:-10}; n++)); do
  build/bin/nightwire --headless --level "$n" --seconds 1 --data-dir "$work/data" \
    --assets assets >/dev/null
done
if compgen -G "$work/data/navmesh-cache/*.navmesh" >/dev/null; then
  cp "$work"/data/navmesh-cache/*.navmesh assets/navmesh/
fi
ls assets/navmesh
