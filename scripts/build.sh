#!/usr/bin/env bash
# Configures and builds Swingshot. Usage: scripts/build.sh [--sanitize] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

SANITIZE=OFF
BUILD_DIR=""
for arg in "$@"; do
  case "$arg" in
    --sanitize) SANITIZE=ON ;;
    *) BUILD_DIR="$arg" ;;
  esac
done
if [ -z "$BUILD_DIR" ]; then
  if [ "$SANITIZE" = ON ]; then BUILD_DIR=build-asan; else BUILD_DIR=build; fi
fi

# Let ccache reuse objects built against the precompiled headers, and objects built in another
# clone of the tree (paths inside it are taken as relative; debug info may name the other clone).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1

BENCH=ON
if [ "$SANITIZE" = ON ]; then BENCH=OFF; fi

# SWINGSHOT_UNITY=OFF compiles file by file (quicker after a small edit, slower from scratch).
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSWINGSHOT_SANITIZE="$SANITIZE" -DSWINGSHOT_BENCH="$BENCH" -DSWINGSHOT_UNITY="${SWINGSHOT_UNITY:-ON}" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
