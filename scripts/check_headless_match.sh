#!/usr/bin/env bash
# Plays a whole headless bot match from the command line twice with the same seed and checks the
# JSON lines: three round rankings, seven eliminations, a summary last, and the same output both times.
#   usage: scripts/check_headless_match.sh [path/to/swingshot] [seed]
set -euo pipefail
BIN=${1:-build/swingshot}
SEED=${2:-7}
first=$(mktemp)
second=$(mktemp)
# Each run on a new data folder: the stored profile steers the bots, and a folder another copy
# uses (a developer's game, a parallel test) is refused.
data1=$(mktemp -d)
data2=$(mktemp -d)
trap 'rm -rf "$first" "$second" "$data1" "$data2"' EXIT

"$BIN" --headless --match --seed "$SEED" --data-dir "$data1" >"$first" 2>/dev/null
"$BIN" --headless --match --seed "$SEED" --data-dir "$data2" >"$second" 2>/dev/null

fail() { echo "check_headless_match: $*" >&2; exit 1; }
rankings=$(grep -c '^{"type":"round"' "$first" || true)
eliminations=$(grep -c '^{"type":"elimination"' "$first" || true)
[ "$rankings" -eq 3 ] || fail "expected 3 round lines, got $rankings"
[ "$eliminations" -eq 7 ] || fail "expected 7 elimination lines, got $eliminations"
tail -n1 "$first" | grep -q '^{"type":"summary","winner":"' || fail "the last line is not the summary"
for place in 1 2 3 4 5 6 7 8; do
  n=$(tail -n1 "$first" | grep -o "\"place\":$place}" | wc -l)
  [ "$n" -eq 1 ] || fail "place $place is given $n times in the summary"
done
cmp -s "$first" "$second" || fail "the same seed gave two different matches"
echo "check_headless_match: ok ($(wc -l <"$first") lines, seed $SEED)"
