#!/usr/bin/env bash
# Two players meet on a real room server and play a match over it; then one player alone.
# Two game processes (two data folders) side by side on one 1080x960 Xvfb screen, a swingshot-rooms
# on a free port, real pointer events (xdotool):
#   1. both press Play in the main menu, meet, each matchmaking screen names the other, both load
#      the match, and a points text of one player's shot appears on the other's screen;
#   2. one game is killed mid-match: the other shows the opponent-left notice with its countdown,
#      then the opponent-gone notice, whose RESULT leads to the game-over scene;
#   3. one player alone: after the wait a bot opponent appears and the match starts offline;
#   4. the server stopped: Play shows the no-connection notice, whose MENU leads back.
#   usage: tests/e2e/online_match.sh [BINARY] [OUTPUT_DIR]
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/swingshot}"
out="${2:-$here/build/e2e-online}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1080x960x24" "$0" "$bin" "$out"
fi
source "$here/tests/e2e/lib.sh"
e2e_init online_match xdotool import
server_bin="$(dirname "$bin")/server/swingshot-rooms"
[[ -x "$server_bin" ]] || { echo "online_match: no room server at $server_bin" >&2; exit 2; }

# --- The room server, on a free port.
server_log="$out/server.log"
"$server_bin" --bind 127.0.0.1 --port 0 --log-level info 2>"$server_log" &
server=$!
e2e_pids+=("$server")
port=""
for _ in $(seq 1 50); do
  port="$(grep -o '"event":"listening"[^}]*' "$server_log" | grep -o '"port":[0-9]*' | grep -o '[0-9]*$' || true)"
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || fail "the room server did not start ($(cat "$server_log"))"
rooms="127.0.0.1:$port"

# Player B runs beside player A: its own data folder and log, its window moved to the right half.
log_b="$out/game-b.log"
: >"$log_b"
from_b=1
recent_b() { tail -n "+$from_b" "$log_b"; }
mark_b() { from_b=$(( $(wc -l <"$log_b") + 1 )); }
wait_log_b() {
  local pattern="$1" limit="$2" start=$SECONDS
  until recent_b | grep -q -- "$pattern"; do
    kill -0 "$game_b" 2>/dev/null || fail "player B quit while waiting for '$pattern' ($(tail -5 "$log_b"))"
    (( SECONDS - start < limit )) || return 1
    sleep 0.1
  done
}
# The game centres its window; each player gets its own half of the screen. A window that SDL
# replaces right after making it is skipped: the new window that stays is the one moved.
place_new_window() {  # windows-before x
  local _ win pos placed=0
  for _ in $(seq 1 60); do
    placed=0
    for win in $(comm -13 <(echo "$1") <(windows)); do
      xdotool windowmove --sync "$win" "$2" 0 >/dev/null 2>&1 || continue
      pos="$(xdotool getwindowgeometry "$win" 2>/dev/null | grep -o 'Position: [0-9]*' | grep -o '[0-9]*$' || true)"
      [[ "$pos" == "$2" ]] && placed=$((placed + 1))
    done
    # Settled: the same windows still stand where they were put half a second ago.
    if (( placed > 0 )); then
      sleep 0.5
      local stays=1
      for win in $(comm -13 <(echo "$1") <(windows)); do
        pos="$(xdotool getwindowgeometry "$win" 2>/dev/null | grep -o 'Position: [0-9]*' | grep -o '[0-9]*$' || true)"
        [[ "$pos" == "$2" ]] || stays=0
      done
      (( stays )) && return 0
    fi
    sleep 0.2
  done
  fail "no new game window could be moved to x $2"
}
windows() { xdotool search --onlyvisible --name Swingshot 2>/dev/null | sort || true; }
start_a() {
  local before
  before="$(windows)"
  start_game "$@"
  place_new_window "$before" 0
}
start_b() {
  mark_b
  local before
  before="$(windows)"
  ALSOFT_DRIVERS=null "$bin" --data-dir "$data_b" "$@" >>"$log_b" 2>&1 &
  game_b=$!
  e2e_pids+=("$game_b")
  place_new_window "$before" 540
}
data_b="$(new_data_dir)"
nick() { grep -o "main menu: open; name plate .*" "$1" | tail -1 | sed 's/.*name plate //'; }

# --- 1. Both press Play and meet.
start_a --scene SampleMainMenuScene --rooms "$rooms"
wait_log "connection: connected to the master server" 20 || fail "player A never reached the room server"
start_b --scene SampleMainMenuScene --rooms "$rooms" --seed 2
wait_log_b "connection: connected to the master server" 20 || fail "player B never reached the room server"
nick_a="$(nick "$log")"
nick_b="$(nick "$log_b")"
[[ -n "$nick_a" && -n "$nick_b" ]] || fail "a main menu showed no nickname"
sleep 1
shot 0-menus
mark; mark_b
click 270 730
wait_log "start matchmaking" 10 || fail "player A's Play did not start matchmaking"
sleep 0.5
click 810 730
wait_log_b "start matchmaking" 10 || fail "player B's Play did not start matchmaking"
wait_log "matchmaking: opponent $nick_b" 15 || fail "player A's matchmaking never showed $nick_b"
wait_log_b "matchmaking: opponent $nick_a" 15 || fail "player B's matchmaking never showed $nick_a"
wait_log "matchmaking screen: match found" 5 || fail "player A's screen never said Match found"
sleep 0.5
shot 1-matchmaking-found
wait_log "online match: room r[0-9a-f]*, 2 player(s), opponent $nick_b" 20 || fail "player A did not load the match"
wait_log_b "online match: room r[0-9a-f]*, 2 player(s), opponent $nick_a" 20 || fail "player B did not follow into the match"
room_a="$(recent | grep -o 'online match: room r[0-9a-f]*' | head -1)"
room_b="$(recent_b | grep -o 'online match: room r[0-9a-f]*' | head -1)"
[[ "$room_a" == "$room_b" ]] || fail "the two players are in different rooms ($room_a, $room_b)"
echo "online_match: $nick_a and $nick_b met in ${room_a#online match: room }"

wait_log "camera: course overview, Play shown" 30 || fail "player A's match offered no Play"
wait_log_b "camera: course overview, Play shown" 30 || fail "player B's match offered no Play"
sleep 1.5
# One window at a time: a pointer that leaves a window before its frame has read the release
# would take the click away from it.
click 270 770
wait_log "HUD: Play" 5 || fail "player A's Play did not answer"
click 810 770
wait_log "camera: following the golfers" 20 || fail "player A's round never started"
wait_log_b "camera: following the golfers" 20 || fail "player B's round never started"
sleep 1.5

# Player A shoots until one of its shots ends with a points text sent to the room.
sent=""
for attempt in 1 2 3 4 5 6; do
  mark
  xdotool mousemove 270 640 mousedown 1
  sleep 0.35
  for i in $(seq 1 12); do xdotool mousemove $((270 - i)) $((640 - i * 28)); sleep 0.03; done
  xdotool mouseup 1
  wait_log "swipe shot:" 3 || { sleep 1; continue; }
  start=$SECONDS
  until recent | grep -q "text spawner: sending '+[0-9]*'"; do
    (( SECONDS - start < 25 )) || break
    sleep 0.1
  done
  sent="$(recent | grep -o "text spawner: sending '+[0-9]*'" | head -1 || true)"
  [[ -n "$sent" ]] && break
done
[[ -n "$sent" ]] || fail "player A's shots sent no points text to the room"
text="${sent#text spawner: sending }"
wait_log_b "text spawner: SpawnRPC $text from actor" 5 || fail "player B never got player A's $text"
wait_log "text spawner: SpawnRPC $text from actor" 5 || fail "player A's own $text did not come back to it"
echo "online_match: A's $text appeared on B's screen"
shot 2-match-both

# --- 2. Player A's game dies mid-match.
mark_b
kill -9 "$game"
wait "$game" 2>/dev/null || true
t0=$SECONDS
wait_log_b "connection screen: opponent-disconnect notice" 10 || fail "player B never showed the opponent-left notice"
sleep 2.5
import -window root -crop 540x960+540+0 +repage "$out/3-opponent-left.png"
wait_log_b "connection screen: opponent-reconnect-failed notice" 15 || fail "player B's countdown never ended"
waited=$(( SECONDS - t0 ))
(( waited >= 8 )) || fail "the opponent's budget ended after only $waited s"
echo "online_match: B waited $waited s for A, then gave up"
sleep 0.8
import -window root -crop 540x960+540+0 +repage "$out/4-opponent-gone.png"
mark_b
click 710 556                         # RESULT
wait_log_b "connection screen: to the game-over scene" 5 || fail "RESULT did not answer"
wait_log_b "game over: result" 10 || fail "RESULT did not lead to the game-over scene"
sleep 1
import -window root -crop 540x960+540+0 +repage "$out/5-game-over.png"
kill "$game_b" 2>/dev/null || true
wait "$game_b" 2>/dev/null || true

# --- 3. One player alone: the bot comes after the wait and the match starts offline.
data="$(new_data_dir)"
start_a --scene SampleMainMenuScene --rooms "$rooms"
wait_log "connection: connected to the master server" 20 || fail "the lone player never reached the room server"
sleep 1
mark
click 270 730
wait_log "start matchmaking" 10 || fail "the lone player's Play did not start matchmaking"
t0=$SECONDS
wait_log "matchmaking: bot opponent" 25 || fail "no bot opponent came"
waited=$(( SECONDS - t0 ))
(( waited >= 13 )) || fail "the bot came after only $waited s"
wait_log "matchmaking screen: match found" 2 || fail "the screen did not say Match found for the bot"
sleep 0.3
shot 6-bot-found
wait_log "matchmaking: offline room; playing a bot" 10 || fail "the bot match did not go offline"
wait_log "camera: course overview, Play shown" 30 || fail "the bot match did not load"
recent | grep -q "online match:" && fail "the bot match was taken for an online one"
echo "online_match: the bot came after $waited s and the match started offline"
stop_game

# --- 4. The server is gone: a notice, and the way back.
kill "$server"
wait "$server" 2>/dev/null || true
start_a --scene SampleMainMenuScene --rooms "$rooms"
wait_log "main menu: open" 20 || fail "the main menu did not open"
sleep 1
mark
click 270 730
wait_log "matchmaking screen: no-connection notice" 10 || fail "no notice without a server"
sleep 0.5
shot 7-no-connection
mark
click 270 540                         # MENU
wait_log "main menu: open" 10 || fail "MENU did not lead back to the main menu"
echo "online_match: ok ($out)"
