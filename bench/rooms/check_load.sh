#!/usr/bin/env bash
# A small region (two nodes and a Redis) loaded by each kind of generator client: every client
# reaches a room of two across the nodes (redirects and tickets included), every call comes back to
# its sender and its partner, and round trips are measured. Catches a generator that silently
# measures nothing, and a node that loses messages.
#   usage: bench/rooms/check_load.sh LOAD_GENERATOR
set -euo pipefail
LOAD="$1"
# Pin the nodes next to the first core this test may use, so it stays inside its own share.
core="$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')"
for client in wire engine; do
  line="$(timeout -k 5 90 "$LOAD" --nodes 2 --clients 40 --rate 10 --duration 1 --threads 1 \
    --server-core "$core" --client "$client")" || { echo "check_load: $client: the generator failed: $line" >&2; exit 1; }
  python3 - "$client" "$line" <<'PY'
import json, sys
client, r = sys.argv[1], json.loads(sys.argv[2])
problems = []
if r["client_failures"] != 0: problems.append("client failures %s (%s)" % (r["client_failures"], r.get("error")))
if r["rooms"] != 20: problems.append("%s rooms instead of 20" % r["rooms"])
if r["calls_sent"] == 0 or r["calls_received"] != r["calls_expected"]:
    problems.append("calls sent %s, received %s of %s" % (r["calls_sent"], r["calls_received"], r["calls_expected"]))
if not r["rtt_ms_p50"] > 0: problems.append("no round trip measured")
if not r["server_msgs_in_per_s"] > 0: problems.append("the nodes counted no messages")
if problems:
    print("check_load: %s: %s" % (client, "; ".join(problems)), file=sys.stderr)
    sys.exit(1)
print("check_load: %s: %d calls, p50 %.2f ms" % (client, r["calls_sent"], r["rtt_ms_p50"]))
PY
done
