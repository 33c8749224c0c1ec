#!/usr/bin/env bash
# Sets up, builds and runs the game. Extra arguments go to the swingshot executable.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh build
exec ./build/swingshot "$@"
