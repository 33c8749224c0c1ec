#!/usr/bin/env bash
# Runs the room-server load generator against two server binaries, alternately, in one session,
# each server pinned to the same core, and prints one JSON line per run tagged with its server.
#   usage: bench/rooms/compare.sh BASE_SERVER NEW_SERVER ROUNDS [load generator arguments...]
# Example (the base built in a detached worktree of the previous commit):
#   bench/rooms/compare.sh /work/rooms-base/build/server/swingshot-rooms build/server/swingshot-rooms 3 \
#     --clients 2000 --rate 50 --duration 8 --threads 8 --server-core 3
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
LOAD="${SWINGSHOT_BUILD_DIR:-$ROOT/build}/bench/swingshot_rooms_load"
BASE="$1"; NEW="$2"; ROUNDS="$3"; shift 3
for round in $(seq 1 "$ROUNDS"); do
  for which in base new; do
    server="$BASE"; [ "$which" = new ] && server="$NEW"
    line="$("$LOAD" --server "$server" "$@" || true)"
    echo "{\"server\":\"$which\",\"round\":$round,\"result\":${line:-null}}"
  done
done
