#!/usr/bin/env bash
# Runs a command (the game, a probe) with a room server beside it.
# When SWINGSHOT_ROOMS_REGIONS names a server, that one is used as it is. Otherwise a local
# swingshot-rooms is started on 127.0.0.1 (port SWINGSHOT_ROOMS_PORT, default 7350) unless one
# already answers there, and it is stopped again when the command ends.
#   usage: scripts/rooms.sh [COMMAND [ARGS...]]    (no command: run the server in the foreground)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SWINGSHOT_BUILD_DIR:-$ROOT/build}"
SERVER="$BUILD/server/swingshot-rooms"
PORT="${SWINGSHOT_ROOMS_PORT:-7350}"

healthy() {
  # Bash's /dev/tcp keeps this free of curl; the subshell keeps refused connects quiet.
  local status
  status="$( (exec 3<>"/dev/tcp/127.0.0.1/$PORT" &&
    printf 'GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3 &&
    head -n1 <&3) 2>/dev/null)" || return 1
  [[ "$status" == *" 200 "* ]]
}

if [ $# -eq 0 ]; then
  [ -x "$SERVER" ] || { echo "rooms.sh: $SERVER is not built" >&2; exit 1; }
  exec "$SERVER" --bind 127.0.0.1 --port "$PORT"
fi

if [ -n "${SWINGSHOT_ROOMS_REGIONS:-}" ]; then
  exec "$@"
fi

export SWINGSHOT_ROOMS_REGIONS="local=127.0.0.1:$PORT"
if healthy; then
  echo "rooms.sh: using the room server already on 127.0.0.1:$PORT" >&2
  exec "$@"
fi

[ -x "$SERVER" ] || { echo "rooms.sh: $SERVER is not built" >&2; exit 1; }
LOG="${SWINGSHOT_ROOMS_LOG:-$BUILD/swingshot-rooms.log}"
"$SERVER" --bind 127.0.0.1 --port "$PORT" 2>>"$LOG" &
SERVER_PID=$!
trap 'kill -TERM "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  healthy && break
  kill -0 "$SERVER_PID" 2>/dev/null || { echo "rooms.sh: the room server did not start, see $LOG" >&2; exit 1; }
  sleep 0.1
done
healthy || { echo "rooms.sh: the room server does not answer on 127.0.0.1:$PORT, see $LOG" >&2; exit 1; }
echo "rooms.sh: room server on 127.0.0.1:$PORT (pid $SERVER_PID, log $LOG)" >&2
set +e
"$@"
STATUS=$?
exit "$STATUS"
