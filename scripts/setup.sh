#!/usr/bin/env bash
# Installs everything Swingshot needs to build, test and run on Debian 12.
# Does nothing when every package is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  libsdl2-dev libepoxy-dev libstb-dev libbullet-dev libglm-dev nlohmann-json3-dev
  libsqlite3-dev libfreetype-dev libfontconfig-dev fonts-wqy-microhei libopenal-dev
  libboost-dev libhiredis-dev libssl-dev redis-server libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool libgl1-mesa-dri libglx-mesa0 libegl-mesa0 imagemagick sqlite3
  xclip xdg-utils desktop-file-utils python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
