#!/usr/bin/env bash
# A local region for development: one Redis and three room server nodes on 127.0.0.1, sharing a
# secret made for this run. With a command, runs it against the region (its first node is the
# master address) and stops everything when it ends; without one, serves until Ctrl-C or until the
# time bound. Every process is stopped by its own PID.
#   usage: scripts/region.sh [COMMAND [ARGS...]]
#   SWINGSHOT_REGION_REDIS_PORT (7360), SWINGSHOT_REGION_FIRST_PORT (7351: nodes on 7351-7353),
#   SWINGSHOT_REGION_SECONDS (3600: every process is bounded by it), SWINGSHOT_REGION_NODES (3)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SWINGSHOT_BUILD_DIR:-$ROOT/build}"
SERVER="$BUILD/server/swingshot-rooms"
REDIS_PORT="${SWINGSHOT_REGION_REDIS_PORT:-7360}"
FIRST_PORT="${SWINGSHOT_REGION_FIRST_PORT:-7351}"
SECONDS_BOUND="${SWINGSHOT_REGION_SECONDS:-3600}"
NODES="${SWINGSHOT_REGION_NODES:-3}"

[ -x "$SERVER" ] || { echo "region.sh: $SERVER is not built" >&2; exit 1; }
command -v redis-server >/dev/null || { echo "region.sh: redis-server is missing (scripts/setup.sh)" >&2; exit 1; }

WORK="$(mktemp -d /tmp/swingshot-region.XXXXXX)"
PIDS=()
stop_all() {
  local pid
  for pid in "${PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

healthy() {
  local status
  status="$( (exec 3<>"/dev/tcp/127.0.0.1/$1" &&
    printf 'GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3 &&
    head -n1 <&3) 2>/dev/null)" || return 1
  [[ "$status" == *" 200 "* ]]
}

# The secret signs the tickets that move players between nodes: made fresh, readable only by us.
umask 077
head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$WORK/region-secret"
echo >> "$WORK/region-secret"

timeout "$SECONDS_BOUND" redis-server --port "$REDIS_PORT" --bind 127.0.0.1 --save '' --appendonly no \
  >"$WORK/redis.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 1 200); do
  (exec 3<>"/dev/tcp/127.0.0.1/$REDIS_PORT") 2>/dev/null && break
  sleep 0.1
done

for i in $(seq 0 $((NODES - 1))); do
  port=$((FIRST_PORT + i))
  timeout "$SECONDS_BOUND" "$SERVER" --bind 127.0.0.1 --port "$port" --region local --node-id "node$i" \
    --redis "127.0.0.1:$REDIS_PORT" --region-secret-file "$WORK/region-secret" 2>"$WORK/node$i.log" &
  PIDS+=($!)
done
# A loaded machine can take a while to start three servers: wait up to 20 s for each, and say why
# one never answered (its log goes with the work folder).
for i in $(seq 0 $((NODES - 1))); do
  port=$((FIRST_PORT + i))
  for _ in $(seq 1 200); do healthy "$port" && break; sleep 0.1; done
  if ! healthy "$port"; then
    echo "region.sh: node$i does not answer on 127.0.0.1:$port; its log:" >&2
    tail -n 20 "$WORK/node$i.log" >&2
    exit 1
  fi
done
echo "region.sh: Redis on 127.0.0.1:$REDIS_PORT, $NODES nodes from 127.0.0.1:$FIRST_PORT (logs in $WORK)" >&2

export SWINGSHOT_ROOMS_REGIONS="local=127.0.0.1:$FIRST_PORT"
if [ $# -eq 0 ]; then
  wait -n "${PIDS[@]}" || true
  exit 0
fi
set +e
"$@"
exit $?
