#!/usr/bin/env bash
# CPU of the real game's still screens, per second of the process (utime+stime from /proc).
#   bench/still_screen.sh [swingshot binary] [seconds measured, default 20]
# the start menu left alone, then its settings panel (opened with a real click on the gear) left
# alone, each measured from 5 s after it has come to rest; then the first seconds after a pointer
# moves (awake again). Compare with a match's CPU per second from match_frame_bench.
#   bench/still_screen.sh [swingshot binary] [seconds] SCENE...
# each named screen (--scene NAME, a fresh data folder each) left alone: how long until it came to
# rest and its CPU from 2 s after that; a screen that never rests within 20 s is measured anyway
# and says so. STILL_SCREEN_SHOTS=DIR keeps a screenshot of each at rest; STILL_SCREEN_ROOMS=ADDR
# points the game at a room server.
# Runs under its own Xvfb when there is no display; needs xdotool (and import for the shots).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/swingshot}"
seconds="${2:-20}"
shift $(( $# < 2 ? $# : 2 ))
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$seconds" "$@"
fi
command -v xdotool >/dev/null || { echo "still_screen: needs xdotool" >&2; exit 2; }
data=""
pid=""
cleanup() {
  [[ -n "$pid" ]] && { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
  [[ -n "$data" ]] && rm -rf "$data"
  pid=""
  data=""
}
trap cleanup EXIT
start() {
  data="$(mktemp -d)"
  log="$data/log.txt"
  local rooms=()
  [[ -n "${STILL_SCREEN_ROOMS:-}" ]] && rooms=(--rooms "$STILL_SCREEN_ROOMS")
  ALSOFT_DRIVERS=null "$bin" --data-dir "$data" "$@" "${rooms[@]}" >"$log" 2>&1 &
  pid=$!
  started=$SECONDS
}
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# CPU-ms per second over $1 seconds.
measure() {
  local a b
  a=$(ticks); sleep "$1"; b=$(ticks)
  echo $(( (b - a) * 1000 / $(getconf CLK_TCK) / $1 ))
}
# wait_rest COUNT [LIMIT]: until the log says "screen: at rest" COUNT times; 1 when LIMIT s pass.
wait_rest() {
  local start=$SECONDS
  until [[ $(grep -c "screen: at rest" "$log") -ge $1 ]]; do
    (( SECONDS - start < ${2:-60} )) || return 1
    kill -0 "$pid" 2>/dev/null || { echo "still_screen: the game quit: $(tail -3 "$log")" >&2; exit 1; }
    sleep 0.2
  done
}

if [[ $# -gt 0 ]]; then
  for scene in "$@"; do
    start --scene "$scene"
    if wait_rest 1 20; then
      rested=$(( SECONDS - started ))
      sleep 2
      echo "$scene: at rest after ${rested} s, $(measure "$seconds") CPU-ms per second at rest"
    else
      echo "$scene: not at rest after 20 s, $(measure "$seconds") CPU-ms per second"
    fi
    if [[ -n "${STILL_SCREEN_SHOTS:-}" ]]; then
      mkdir -p "$STILL_SCREEN_SHOTS"
      import -window root "$STILL_SCREEN_SHOTS/$scene.png"
    fi
    cleanup
  done
  exit 0
fi

start --scene GameScene
# The overview camera eases in for some seconds after the menu shows: real motion, drawn.
wait_rest 1 || { echo "still_screen: the screen never came to rest" >&2; exit 1; }
sleep 5
echo "start menu at rest: $(measure "$seconds") CPU-ms per second"
xdotool mousemove 496 120 click 1    # the gear
sleep 1
grep -q "settings: open" "$log" || { echo "still_screen: the settings panel did not open" >&2; exit 1; }
wait_rest 2 || { echo "still_screen: the settings panel never came to rest" >&2; exit 1; }
sleep 5
echo "settings panel at rest: $(measure "$seconds") CPU-ms per second"
xdotool mousemove 300 500
echo "awake again, the first 3 s: $(measure 3) CPU-ms per second"
