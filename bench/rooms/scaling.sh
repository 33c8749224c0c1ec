#!/usr/bin/env bash
# How a region's throughput grows with its nodes: runs the room load generator against regions of
# 1, 2 and 4 nodes, alternately for ROUNDS rounds, with the same load per node, and prints one JSON
# line per run. Nodes sit on cores FIRST_CORE.., Redis on the core after the last node, and the
# generator's processes on their own cores from LOAD_CORE on, the same cores for every
# configuration, so only the node count changes. Each run is bounded by RUN_SECONDS; the generator
# stops its own nodes, Redis and child processes by their PIDs.
#   usage: bench/rooms/scaling.sh [ROUNDS]
#   SCALING_CLIENTS_PER_NODE (1500), SCALING_RATE (50 calls/s per client), SCALING_DURATION (6 s),
#   SCALING_PROCS (9), SCALING_FIRST_CORE (1), SCALING_LOAD_CORE (6), SCALING_NODES ("1 2 4"; a count
#   with an "s" after it, "4s", runs that many servers on their own without Redis: the same load on
#   the same cores, so what the machine costs shows apart from what the region costs),
#   SCALING_RUN_SECONDS (150), SCALING_SERVERS (this build's swingshot-rooms; several paths are run
#   alternately within each configuration, to compare a change with its previous commit),
#   SCALING_CLIENT (wire: the generator's lean clients; engine: the game's network client),
#   SCALING_PREFIX (words put before the generator, which its nodes, Redis and children inherit:
#   "chrt -f 1" runs everything at a real-time priority, so that other processes on a shared
#   machine's cores do not add their time slices to the round trips; only at loads that leave every
#   node and generator process idle part of the time, since a real-time process at 100 % starves
#   whatever else needs its core)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
LOAD="${SWINGSHOT_BUILD_DIR:-$ROOT/build}/bench/swingshot_rooms_load"
ROUNDS="${1:-3}"
PER_NODE="${SCALING_CLIENTS_PER_NODE:-1500}"
RATE="${SCALING_RATE:-50}"
DURATION="${SCALING_DURATION:-6}"
PROCS="${SCALING_PROCS:-9}"
FIRST_CORE="${SCALING_FIRST_CORE:-1}"
LOAD_CORE="${SCALING_LOAD_CORE:-6}"
NODE_COUNTS="${SCALING_NODES:-1 2 4}"
RUN_SECONDS="${SCALING_RUN_SECONDS:-150}"
SERVERS="${SCALING_SERVERS:-${SWINGSHOT_BUILD_DIR:-$ROOT/build}/server/swingshot-rooms}"
CLIENT="${SCALING_CLIENT:-wire}"
read -r -a PREFIX <<< "${SCALING_PREFIX:-}"

[ -x "$LOAD" ] || { echo "scaling.sh: $LOAD is not built" >&2; exit 1; }
for round in $(seq 1 "$ROUNDS"); do
  for config in $NODE_COUNTS; do
    nodes="${config%s}"
    standalone=no
    [ "$config" = "${nodes}s" ] && standalone=yes
    for server in $SERVERS; do
      # SIGTERM first so the generator can stop what it started; SIGKILL only if it hangs on.
      # The machine is shared: the load when the run starts says how much to trust it.
      load="$(cut -d' ' -f1 /proc/loadavg)"
      line="$("${PREFIX[@]}" timeout -k 10 "$RUN_SECONDS" "$LOAD" --server "$server" --nodes "$nodes" --clients $((PER_NODE * nodes)) \
        --rate "$RATE" --duration "$DURATION" --threads 1 --procs "$PROCS" --server-core "$FIRST_CORE" \
        --load-core "$LOAD_CORE" --client "$CLIENT" --standalone "$standalone" 2>/dev/null || true)"
      echo "{\"round\":$round,\"nodes\":$nodes,\"standalone\":\"$standalone\",\"server\":\"$server\",\"loadavg\":$load,\"result\":${line:-null}}"
    done
  done
done
