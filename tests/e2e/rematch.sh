#!/usr/bin/env bash
# The rematch offer after an online match, as two players would use it, with a real room server
# and two game processes under Xvfb. The rehearsal scene stands in for the match: both copies meet
# in a hidden room and the room host takes both to the game-over screen.
#   1. the guest presses REMATCH: the host sees that the opponent wants one and nothing loads;
#      the host presses REMATCH too and a new match loads on both, in the same room.
#   2. in a second room the guest presses LEAVE: it goes to the main menu, the host sees that the
#      opponent has left and has no REMATCH button any more.
#   tests/e2e/rematch.sh [swingshot binary] [folder for screenshots and logs]
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/swingshot}"
out="${2:-$here/build/e2e-rematch}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$out"
fi
source "$here/tests/e2e/lib.sh"
e2e_init rematch xdotool import
source "$here/tests/e2e/two_players.sh"
start_room_server
rematch_button=(152 810)
leave_button=(388 810)

# meet ROOM HOST GUEST: both players in ROOM's game-over screen, HOST being the room host; sets
# $host_win and $guest_win.
meet() {
  local room="$1" host="$2" guest="$3"
  SWINGSHOT_REHEARSAL_ROOM="$room" start_player "$host" "$(new_data_dir)" --seed 21 --scene RematchRehearsal
  host_win=$win
  # In the room before the guest starts, the host is the room host.
  await "$host" "rematch rehearsal: in the room as room host" 15
  SWINGSHOT_REHEARSAL_ROOM="$room" start_player "$guest" "$(new_data_dir)" --seed 22 --scene RematchRehearsal
  guest_win=$win
  await "$guest" "rematch rehearsal: in the room as guest" 15
  await "$host" "rematch rehearsal: to GameOverScene" 20
  await "$host" "game over: result .* granted" 15
  await "$guest" "game over: result .* granted" 15
  # The host won: its buttons come 2.5 s after the reveal; the guest's at once.
  await "$host" "game over: +" 10
  sleep 3
}

# --- 1. Both ask: a new match on both.
meet "rm$$-a" host guest
shot_of "$guest_win" 1-guest-game-over
press "$guest_win" "${rematch_button[@]}"
await guest "rematch: requested" 5
await host "rematch: the opponent wants a rematch" 10
sleep 0.5
shot_of "$guest_win" 2-guest-waiting
shot_of "$host_win" 3-host-opponent-wants-rematch
grep -q "online match" "$out/host.log" "$out/guest.log" && fail "a match loaded before the host asked"
press "$host_win" "${rematch_button[@]}"
await host "rematch: both asked; loading GameScene" 5
await host "online match: room rm$$-a, 2 player(s)" 15
await guest "online match: room rm$$-a, 2 player(s)" 15
[[ "$(grep -c "rematch: both asked" "$out/host.log")" == 1 ]] || fail "the host started the rematch more than once"
grep -q "rematch: both asked" "$out/guest.log" && fail "the guest loaded the game scene itself"
sleep 1
shot_of "$host_win" 4-rematch-loaded
stop_player_windows() { for p in "${e2e_pids[@]:1}"; do kill "$p" 2>/dev/null || true; done; }
stop_player_windows

# --- 2. The guest leaves: the host's offer ends.
meet "rm$$-b" host2 guest2
press "$guest_win" "${leave_button[@]}"
await guest2 "main menu: open" 10
await host2 "rematch: .* left" 10
sleep 0.5
shot_of "$host_win" 5-host-opponent-left
press "$host_win" "${rematch_button[@]}"
sleep 1
grep -q "rematch: requested" "$out/host2.log" && fail "the host could still ask for a rematch after the opponent left"
grep -q "online match: room rm$$-b" "$out/host2.log" && fail "a match loaded without the opponent"
echo "rematch: OK"
