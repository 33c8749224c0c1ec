#!/usr/bin/env bash
# Playing a friend through an invite link, as two players would, with a real room server and two
# real game processes under Xvfb:
#   1. the host presses FRIEND in the main menu: the invite text is on the clipboard (read with
#      xclip) and the host waits in the private room; a second copy started with that link joins,
#      and the room host starts the match on both.
#   2. the link is opened with the desktop (xdg-open, through the entry scripts/install-desktop.sh
#      installs) while the friend's game already runs: the new process hands the link to it and
#      ends, and the running copy joins the host's new room.
#   3. a link whose room breaks the rules is refused with a notice and the player stays put.
#   tests/e2e/invite.sh [swingshot binary] [folder for screenshots and logs]
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/swingshot}"
out="${2:-$here/build/e2e-invite}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$out"
fi
source "$here/tests/e2e/lib.sh"
e2e_init invite xdotool xclip xdg-open import
source "$here/tests/e2e/two_players.sh"
start_room_server
friend_button=(78 500)

# --- 1. Host shares, a friend starts the game with the link.
host_data="$(new_data_dir)"
start_player host "$host_data" --seed 11 --scene SampleMainMenuScene
host_win=$win
await host "connection: connected to the master server" 20
press "$host_win" "${friend_button[@]}"
await host "invite shared to clipboard" 10
text="$(xclip -o -selection clipboard)"
[[ "$text" =~ ^Join\ my\ game\ (swingshot://play\?roomid=(f[0-9a-f]{24})\&region=local)$ ]] \
  || fail "the clipboard holds '$text', not the invite"
link="${BASH_REMATCH[1]}"
room="${BASH_REMATCH[2]}"
await host "private room status: Waiting for friend" 15
await host "invite notice: Invite link copied" 1
sleep 0.5
shot 1-host-waiting
sleep 2.5  # the copied notice has gone by the time the friend comes

guest_data="$(new_data_dir)"
start_player guest "$guest_data" --seed 12 "$link"
await guest "Launcher link" 20
await guest "JoinExistingRoom: Ready To Join" 15
await guest "private room: joined $room" 10
await host "private room status: Starting game" 10
sleep 0.3
shot_of "$host_win" 2-both-in-room
await host "private room: starting the match" 10
await host "online match: room $room, 2 player(s)" 15
await guest "online match: room $room, 2 player(s)" 15
kill "$pid" 2>/dev/null || true

# --- 2. The link opened by the desktop while the friend's game runs.
xdg_home="$(new_data_dir)"
export XDG_DATA_HOME="$xdg_home" XDG_CONFIG_HOME="$xdg_home/config"
"$here/scripts/install-desktop.sh" "$bin" >/dev/null
[[ "$(xdg-mime query default x-scheme-handler/swingshot)" == swingshot.desktop ]] || fail "the scheme handler is not registered"
start_player friend "$xdg_home/swingshot" --seed 13 --scene SampleMainMenuScene
friend_pid=$pid
await friend "main menu: open" 20

host2_data="$(new_data_dir)"
start_player host2 "$host2_data" --seed 14 --scene SampleMainMenuScene
await host2 "connection: connected to the master server" 20
press "$win" "${friend_button[@]}"
await host2 "invite shared to clipboard" 10
link2="$(xclip -o -selection clipboard | sed 's/^Join my game //')"
[[ "$link2" != "$link" ]] || fail "the second room has the first one's link"
await host2 "private room status: Waiting for friend" 15
# xdg-open starts a second copy with the link; it finds the friend's copy running and hands over.
handed="$out/handed-over.txt"
xdg-open "$link2" >"$handed" 2>&1 || true
for _ in $(seq 50); do grep -q "handed the invite link" "$handed" 2>/dev/null && break; sleep 0.1; done
grep -q "handed the invite link" "$handed" || fail "xdg-open's copy did not hand the link over: $(cat "$handed")"
[[ "$(pgrep -c -f "$bin.*$link2" || true)" == 0 ]] || fail "the copy xdg-open started is still running"
await friend "invite link handed over by another copy" 10
await friend "JoinExistingRoom: Ready To Join" 15
await host2 "private room status: Starting game" 10
await friend "online match: room ${link2:24:25}, 2 player(s)" 15
await host2 "online match: room ${link2:24:25}, 2 player(s)" 15
unset XDG_DATA_HOME XDG_CONFIG_HOME

# --- 3. A link that breaks the rules is refused where the player is.
links_before="$(grep -c "Launcher link" "$out/friend.log")"
"$bin" --data-dir "$xdg_home/swingshot" 'swingshot://play?roomid=../../x&region=local' >"$handed" 2>&1 \
  || fail "handing over a bad link failed: $(cat "$handed")"
await friend "Invite link refused: the link's room is not a valid room name" 10
shot_of "$friend_pid" 3-refused
[[ "$(grep -c "Launcher link" "$out/friend.log")" == "$links_before" ]] || fail "the bad link was passed on"
grep -q "private room: connecting" <(tail -n +2 <(grep -n "" "$out/friend.log" | sed -n "/room is not a valid/,\$p")) \
  && fail "the bad link left the match for a private room"
echo "invite: OK (rooms $room and ${link2:24:25})"
