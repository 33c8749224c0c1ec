#!/usr/bin/env bash
# CPU of the real game's still screens, per second of the process (utime+stime from /proc):
# the start menu left alone, then its settings panel (opened with a real click on the gear) left
# alone, each measured from 5 s after it has come to rest; then the first seconds after a pointer moves
# (awake again). Compare with a match's CPU per second from match_frame_bench.
#   bench/still_screen.sh [swingshot binary] [seconds measured, default 20]
# Runs under its own Xvfb when there is no display; needs xdotool.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/swingshot}"
seconds="${2:-20}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$seconds"
fi
command -v xdotool >/dev/null || { echo "still_screen: needs xdotool" >&2; exit 2; }
data="$(mktemp -d)"
log="$data/log.txt"
"$bin" --data-dir "$data" --scene GameScene >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$data"' EXIT
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# CPU-ms per second over $1 seconds.
measure() {
  local a b
  a=$(ticks); sleep "$1"; b=$(ticks)
  echo $(( (b - a) * 1000 / $(getconf CLK_TCK) / $1 ))
}
wait_rest() {
  local start=$SECONDS
  until [[ $(grep -c "screen: at rest" "$log") -ge $1 ]]; do
    (( SECONDS - start < 60 )) || { echo "still_screen: the screen never came to rest" >&2; exit 1; }
    sleep 0.2
  done
}
# The overview camera eases in for some seconds after the menu shows: real motion, drawn.
wait_rest 1
sleep 5
echo "start menu at rest: $(measure "$seconds") CPU-ms per second"
xdotool mousemove 496 120 click 1    # the gear
sleep 1
grep -q "settings: open" "$log" || { echo "still_screen: the settings panel did not open" >&2; exit 1; }
wait_rest 2
sleep 5
echo "settings panel at rest: $(measure "$seconds") CPU-ms per second"
xdotool mousemove 300 500
echo "awake again, the first 3 s: $(measure 3) CPU-ms per second"
