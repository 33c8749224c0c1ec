#!/usr/bin/env bash
# A new player's first run, with real pointer and keyboard events under Xvfb: a fresh data dir
# starts in the tutorial; a shot to the side is tried again, the guided and the free shot end it
# and Continue loads the match. In the match the settings panel mutes, switches haptics off and
# renames the player (Latin and Chinese, shown on the golfer's name plate; an empty name is
# refused). After a restart the match comes first, mute, haptics and name are kept, Home leads to
# the main menu, and every main-menu button reaches its screen and comes back.
#   tests/e2e/first_run.sh [swingshot binary] [folder for screenshots and the log]
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/swingshot}"
out="${2:-$here/build/e2e-first-run}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$out"
fi
source "$here/tests/e2e/lib.sh"
e2e_init first_run xdotool import

# Holds still to wind up for $3 seconds (the time held sets the shot's power), then flicks up;
# $1 is the sideways drift and $2 the rise per step.
flick() {
  xdotool mousemove 270 640 mousedown 1
  sleep "${3:-1.0}"
  for i in $(seq 1 12); do xdotool mousemove $((270 - i * $1)) $((640 - i * ${2:-28})); sleep 0.03; done
  xdotool mouseup 1
}
# One shot of the tutorial: flick, wait for the ball to rest and the golfer to be ready again.
tutorial_shot() {
  mark
  flick "$1" "${2:-28}" "${3:-1.0}"
  wait_log "ball 'Ball0' struck" 6 || return 0
  local start=$SECONDS
  until recent | grep -q -e "ball 'Ball0' stopped" -e "ball 'Ball0' in the water"; do
    (( SECONDS - start < 25 )) || fail "the tutorial's ball never came to rest"
    sleep 0.1
  done
  sleep 2
}

# --- The tutorial on a fresh data dir.
start_game --seed 3
wait_log "tutorial: swipe hint shown" 30 || fail "a fresh start did not show the tutorial's swipe hint"
sleep 1.5
shot 1-tutorial-hint
tutorial_shot 22                     # far to the side: no points
recent | grep -q "tutorial: Aiming" || fail "the guided swipe never started the guided aim"
grep -q "tutorial: TakingShot" "$log" || fail "the guided shot was not seen"
# Where a free shot lands depends on how long the finger held: a series of holds is tried until
# two shots have scored.
holds=(1.0 1.2 0.9 1.4 1.1 0.8 1.3 1.0 1.5 0.9 1.2 1.1 1.4 0.8 1.3 1.0)
shots=1
until grep -q "tutorial: EndOfShot" "$log"; do
  (( shots < ${#holds[@]} )) || fail "${#holds[@]} shots did not finish the tutorial"
  tutorial_shot 1 40 "${holds[$shots]}"
  shots=$((shots + 1))
done
grep -q "tutorial: Start" "$log" || grep -q "tutorial: TryYourself$" "$log" || fail "no shot was tried again"
awk '/tutorial: TakingShot/ { taken = 1 } taken && /tutorial: Start/ { retried = 1 } END { exit !retried }' "$log" \
  || fail "the weak guided shot was not retried"
grep -q "tutorial: TryYourself" "$log" || fail "the free shot never came"
echo "first_run: tutorial done in $shots shots"
sleep 1
shot 2-tutorial-end
mark
click 270 790                        # Continue
wait_log "camera: course overview, Play shown" 40 || fail "Continue did not load the match"

# --- The settings panel in the match.
mark
click 496 120                        # the gear
wait_log "settings: open; sound on, haptics on" 5 || fail "the settings panel did not open with sound and haptics on"
sleep 0.5
shot 3-settings
click 418 273
wait_log "settings: sound off" 5 || fail "the sound switch did not mute"
click 418 343
wait_log "settings: haptics off" 5 || fail "the haptics switch did not switch off"
click 270 493                        # the name field
sleep 0.3
xdotool key --delay 30 End $(printf 'BackSpace %.0s' $(seq 1 26))
xdotool key Return
wait_log "Player Name is null or empty" 5 || fail "an empty name was not refused"
sleep 0.3
shot 4-name-refused
stop_game

# --- A restart: the match first, the settings kept; Home to the main menu.
start_game --seed 3
wait_log "camera: course overview, Play shown" 40 || fail "the second start did not go to the match"
recent | grep -q "tutorial:" && fail "the tutorial showed again after it was finished"
click 496 120
wait_log "settings: open; sound off, haptics off" 5 || fail "mute or haptics were not kept over a restart"
mark
click 170 629                        # Home
wait_log "main menu: open; name plate" 10 || fail "Home did not lead to the main menu"

# --- A new name typed in the menu's settings panel (a light scene: the input method's keys are
# read at once), shown on the menu golfer's plate and kept over a restart.
sleep 1
click 496 120
wait_log "settings: open" 5 || fail "the menu's settings panel did not open"
click 270 493
sleep 0.3
xdotool key --delay 30 End $(printf 'BackSpace %.0s' $(seq 1 26))
# xdotool maps each Chinese character to a spare key for a moment; as in the kit's own test,
# one more is typed and taken back, so the last one of the name surely arrives.
xdotool type --delay 150 "Ann 安娜安"
xdotool key --delay 60 BackSpace
sleep 0.5
shot 5-nickname
xdotool key Return
wait_log "nickname: set to Ann 安娜" 5 || fail "the typed name was not stored"
wait_log "main menu: name plate Ann 安娜" 2 || fail "the golfer's name plate did not take the new name"
stop_game
start_game --seed 3
wait_log "camera: course overview, Play shown" 40 || fail "the third start did not go to the match"
click 496 120
wait_log "settings: open" 5 || fail "the settings panel did not open after the restart"
mark
click 170 629
wait_log "main menu: open; name plate Ann 安娜" 10 || fail "the new name did not survive a restart"
sleep 1
shot 6-main-menu

# --- Every main-menu button and back.
# Play opens matchmaking; without a room server its notice leads back (MENU), with one CANCEL does.
mark
click 270 730
wait_log "matchmaking: open" 10 || fail "Play did not open matchmaking"
if wait_log "matchmaking screen: no-connection notice" 3; then click 270 540; else click 270 820; fi
wait_log "main menu: open" 10 || fail "matchmaking did not lead back to the main menu"
sleep 0.8
mark
click 75 830                         # DECK: the deck scene, left by Done
wait_log "deck: open" 10 || fail "the main menu did not reach DeckScene"
sleep 0.5
mark
click 270 898
wait_log "main menu: open" 10 || fail "Done in DeckScene did not return to the main menu"
sleep 0.8
mark
click 205 830                        # SKINS: the skins screen, Back at its top left
wait_log "skins: open with" 10 || fail "the main menu did not reach SkinsScene"
sleep 0.5
mark
click 70 56
wait_log "main menu: open" 10 || fail "Back from SkinsScene did not return to the main menu"
sleep 0.8
# A chest is paid for with keys: without them CHEST only says how many there are.
mark
click 335 830
wait_log "main menu: a chest needs every key, 0/3 held" 10 || fail "CHEST without keys did not say what a chest needs"
sleep 0.3
shot 6b-chest-needs-keys
recent | grep -q "chest: dropping" && fail "CHEST opened a chest without keys"
sleep 2
mark
click 465 830                        # STORE: the shop itself
wait_log "shop: open" 10 || fail "the main menu did not reach the shop"
sleep 0.5
mark
click 70 46                          # the shop's Back
wait_log "main menu: open" 10 || fail "Back from the shop did not return to the main menu"
sleep 0.8
mark
click 78 420                         # EVENTS: coming soon
wait_log "main menu: coming soon" 5 || fail "the coming-soon button showed no notice"
sleep 0.6
shot 7-coming-soon
echo "first_run: ok ($out)"
