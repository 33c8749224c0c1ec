#!/usr/bin/env bash
# The rematch offer after a real online match, as two players would use it, with a real room
# server and two game processes under Xvfb (each window covers the screen; the one pressed is
# raised first). The matches are short ones (one round with a short countdown, from a copy of the
# assets) so that each ends within seconds:
#   1. both players press PLAY in the main menu and meet; both press Play in the match and let it
#      run to its end; the HUD shows each one's result, and Continue takes each to the game-over
#      screen in the same room, with a result that names a winner;
#   2. the guest presses REMATCH: the host sees that the opponent wants one and nothing loads; the
#      host presses REMATCH too and the next match loads on both, in the same room, on the same
#      course;
#   3. that match is played to its end too; Continue, and the guest presses LEAVE: it goes to the
#      main menu, the host sees that the opponent has left and has no REMATCH button any more.
#   tests/e2e/rematch.sh [swingshot binary] [folder for screenshots and logs]
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/swingshot}"
out="${2:-$here/build/e2e-rematch}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$out"
fi
source "$here/tests/e2e/lib.sh"
e2e_init rematch xdotool import python3
source "$here/tests/e2e/two_players.sh"
start_room_server
menu_play=(270 730)
hud_play=(270 770)
hud_continue=(270 790)
rematch_button=(152 810)
leave_button=(388 810)

# Short matches: one round that leaves one golfer, a six-second countdown.
assets="$(new_data_dir)"
cp -r "$here/assets/." "$assets"
python3 - "$assets/match.json" <<'EOF'
import json, sys
path = sys.argv[1]
match = json.load(open(path))
match["roundPlayerCutoff"] = [1]
match["countdown"]["startCount"] = 6
match["finalCountdown"]["startCount"] = 3
json.dump(match, open(path, "w"), indent=2)
EOF
export SWINGSHOT_ASSETS="$assets"

# count NAME PATTERN: lines of NAME's log that match PATTERN.
count() { grep -c -- "$2" "$out/$1.log" || true; }
# await_nth NAME PATTERN N SECONDS: waits until PATTERN has shown N times in NAME's log.
await_nth() {
  local name="$1" pattern="$2" n="$3" limit="$4" start=$SECONDS
  until (( $(count "$name" "$pattern") >= n )); do
    (( SECONDS - start < limit )) || { log="$out/$name.log"; fail "$name: '$pattern' not seen $n time(s) within ${limit}s"; }
    sleep 0.1
  done
}

# play_to_the_end N: the N-th match of the room on both players, from Play to the game-over screen.
play_to_the_end() {
  local n="$1" p
  for p in host guest; do await_nth "$p" "camera: course overview, Play shown" "$n" 40; done
  sleep 1
  press "$host_win" "${hud_play[@]}"
  await_nth host "HUD: Play" "$n" 5
  press "$guest_win" "${hud_play[@]}"
  await_nth guest "HUD: Play" "$n" 5
  for p in host guest; do await_nth "$p" "match: the player won\|match: the player is out" "$n" 60; done
  sleep 1
  shot_of "$host_win" "$n-a-host-result-on-the-hud"
  for p in host guest; do
    grep -q "Opponent Left Room" "$out/$p.log" && fail "$p saw the other player leave during match $n"
  done
  press "$host_win" "${hud_continue[@]}"
  press "$guest_win" "${hud_continue[@]}"
  for p in host guest; do await_nth "$p" "game over: result .* granted" "$n" 15; done
  # The winner's buttons come 2.5 s after the reveal.
  sleep 4
}

# --- 1. Two players meet through matchmaking and play a match to its end.
start_player host "$(new_data_dir)" --seed 21 --scene SampleMainMenuScene
host_win=$win
await host "connection: connected to the master server" 20
sleep 1
press "$host_win" "${menu_play[@]}"
await host "start matchmaking" 10
await host "matchmaking: joined room" 10
start_player guest "$(new_data_dir)" --seed 22 --scene SampleMainMenuScene
guest_win=$win
await guest "connection: connected to the master server" 20
sleep 1
press "$guest_win" "${menu_play[@]}"
await guest "matchmaking: opponent" 15
shot_of "$guest_win" 0-matchmaking-found
await host "online match: room .*, 2 player(s)" 20
await guest "online match: room .*, 2 player(s)" 20
room="$(grep -o 'online match: room [^,]*' "$out/host.log" | head -1 | sed 's/online match: room //')"
grep -q "online match: room $room, 2 player(s)" "$out/guest.log" || fail "the two players are in different rooms"
course_of() { grep -o "course [0-9]* from the room's draws" "$out/$1.log" | sed -n "${2}p"; }
[[ -n "$(course_of host 1)" && "$(course_of host 1)" == "$(course_of guest 1)" ]] ||
  fail "the players of room $room play different courses ($(course_of host 1) / $(course_of guest 1))"
play_to_the_end 1
for p in host guest; do
  grep -q "game over: result .* granted: trophies" "$out/$p.log" || fail "$p's result granted nothing"
  grep -q "connection screen:" "$out/$p.log" && fail "$p reached the results through a connection notice"
done
shot_of "$guest_win" 1-b-guest-game-over

# --- 2. Both ask: the next match on both.
press "$guest_win" "${rematch_button[@]}"
await guest "rematch: requested" 5
await host "rematch: the opponent wants a rematch" 10
sleep 0.5
shot_of "$guest_win" 2-guest-waiting
shot_of "$host_win" 3-host-opponent-wants-rematch
(( $(count host "online match: room") == 1 )) || fail "a match loaded before the host asked"
press "$host_win" "${rematch_button[@]}"
await host "rematch: both asked; loading GameScene" 5
for p in host guest; do await_nth "$p" "online match: room $room, 2 player(s), .*, match 1 in this room" 1 15; done
[[ "$(count host "rematch: both asked")" == 1 ]] || fail "the host started the rematch more than once"
grep -q "rematch: both asked" "$out/guest.log" && fail "the guest loaded the game scene itself"
[[ "$(course_of host 2)" == "$(course_of guest 2)" ]] ||
  fail "the rematch's courses differ ($(course_of host 2) / $(course_of guest 2))"

# --- 3. The rematch to its end, and the guest leaves: the host's offer ends.
play_to_the_end 2
asked="$(count host "rematch: requested")"
press "$guest_win" "${leave_button[@]}"
await_nth guest "main menu: open" 2 10
await host "rematch: .* left" 10
sleep 0.5
shot_of "$host_win" 4-host-opponent-left
press "$host_win" "${rematch_button[@]}"
sleep 1
(( $(count host "rematch: requested") == asked )) || fail "the host could ask for a rematch after the opponent left"
(( $(count host "online match: room") == 2 )) || fail "a match loaded without the opponent"
echo "rematch: OK (room $room, $(course_of host 1), then $(course_of host 2))"
