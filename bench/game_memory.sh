#!/usr/bin/env bash
# The memory of the game as a player runs it: the real binary in a 540x960 window under Xvfb,
# unpinned, with the renderer's default threads. Presses Play, flicks a shot every few seconds
# and samples the process's resident memory (anonymous, file and shared pages) every 100 ms.
#   bench/game_memory.sh [swingshot binary] [seconds to sample, default 90] [samples file]
# Prints min/max/median of the resident memory over the match and its value 60 s after Play;
# the samples file gets one line per sample: seconds since Play, RSS, anonymous, file, shared (MB)
# and the number of lines in the game's log so far.
# Run it alternately with the build it is compared against: the machine is shared.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(realpath "${1:-$here/build/swingshot}")"
seconds="${2:-90}"
samples="${3:-$(mktemp)}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$seconds" "$samples"
fi
command -v xdotool >/dev/null || { echo "game_memory: xdotool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
[[ -x "$bin" ]] || { echo "game_memory: no game binary at $bin" >&2; exit 2; }

data="$(mktemp -d)"
log="$data.log"
game=""
cleanup() {
  [[ -n "$game" ]] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  # GAME_MEMORY_LOG=FILE keeps the game's log, to line its events up with the samples.
  [[ -n "${GAME_MEMORY_LOG:-}" ]] && cp "$log" "$GAME_MEMORY_LOG"
  rm -rf "$data" "$log"
}
trap cleanup EXIT

ALSOFT_DRIVERS=null "$bin" --data-dir "$data" --seed 5 --scene GameScene >"$log" 2>&1 &
game=$!
xdotool search --sync --name Swingshot >/dev/null
wait_log() {
  local start=$SECONDS
  until grep -q -- "$1" "$log"; do
    kill -0 "$game" 2>/dev/null || { echo "game_memory: the game quit" >&2; tail "$log" >&2; exit 1; }
    (( SECONDS - start < $2 )) || { echo "game_memory: no '$1' in the log" >&2; exit 1; }
    sleep 0.1
  done
}
wait_log "camera: course overview, Play shown" 60
sleep 1
# The Play button of the start menu, bottom centre of the window.
xdotool mousemove 270 770 click 1
wait_log "HUD: Play" 10

# Resident memory with its anonymous, file and shared pages, in MB.
sample() {
  awk '/^VmRSS:/ {r=$2} /^RssAnon:/ {a=$2} /^RssFile:/ {f=$2} /^RssShmem:/ {s=$2}
       END {printf "%.1f %.1f %.1f %.1f", r/1024, a/1024, f/1024, s/1024}' "/proc/$game/status"
}

# Wind up by holding still, then flick up: the local golfer shoots whenever it is its turn.
flick() {
  xdotool mousemove 270 640 mousedown 1
  sleep 0.35
  for i in 1 2 3 4 5 6; do xdotool mousemove $((270 - i * 2)) $((640 - i * 56)); sleep 0.03; done
  xdotool mouseup 1
}

: >"$samples"
flicks=()
start=$(date +%s.%N)
next_flick=3
while :; do
  now=$(date +%s.%N)
  t=$(awk -v a="$start" -v b="$now" 'BEGIN { printf "%.1f", b - a }')
  awk -v t="$t" 'BEGIN { exit !(t >= '"$seconds"') }' && break
  kill -0 "$game" 2>/dev/null || { echo "game_memory: the game quit at $t s" >&2; exit 1; }
  echo "$t $(sample) $(wc -l <"$log")" >>"$samples"
  if awk -v t="$t" -v n="$next_flick" 'BEGIN { exit !(t >= n) }'; then
    flick &
    flicks+=($!)
    next_flick=$((next_flick + 5))
  fi
  sleep 0.1
done
wait "${flicks[@]}"

at60=$(awk '$1 >= 60 { print $2; exit }' "$samples")
sort -n -k2 "$samples" | awk -v at60="${at60:-none}" '{ rss[NR] = $2 }
     END {
       printf "RSS over %d samples: min %.0f MB, median %.0f MB, max %.0f MB; at 60 s %s MB\n",
              NR, rss[1], rss[int((NR + 1) / 2)], rss[NR], at60
     }'
awk '$1 >= 60 { if (!m || $2 > m) m = $2 } END { printf "max from 60 s on: %.0f MB\n", m }' "$samples"
echo "samples: $samples"
