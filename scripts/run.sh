#!/usr/bin/env bash
# Sets up, builds and runs the game. Extra arguments go to the swingshot executable.
# Unless SWINGSHOT_ROOMS_REGIONS names a room server, a local one is started beside the game (or
# the one already running on this machine is used), so two copies of the game can meet.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh build
exec bash scripts/rooms.sh ./build/swingshot "$@"
