#!/usr/bin/env bash
# Makes sure the Debian packages that Nightwire builds against are installed.
# As root it installs what is missing with apt-get; otherwise it prints the
# exact apt-get line to run and fails.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libbullet-dev librecast-dev libglm-dev libsdl2-dev libgl-dev libopenal-dev
  nlohmann-json3-dev libsqlite3-dev libstb-dev libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core clang-format
  xvfb xauth libgl1-mesa-dri
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
