#!/usr/bin/env bash
# The game-over screen as a player meets it, with real pointer events under Xvfb. The rehearsal
# scene ends a head-to-head match with a chosen outcome and fades to the results: a win shows the
# trophy flying home, then the victory coins and key and the buttons, and stores +2 trophies,
# +5 coins and a key (first league); MAIN MENU leads to the main menu. Losses take a trophy each,
# show the buttons at once, and never take the count below zero.
#   tests/e2e/game_over.sh [swingshot binary] [folder for screenshots and the log]
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/swingshot}"
out="${2:-$here/build/e2e-game-over}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$out"
fi
source "$here/tests/e2e/lib.sh"
e2e_init game_over xdotool import sqlite3

# The stored value of a preference key ("" when absent); read while the game is stopped.
pref() { sqlite3 "$data/prefs.sqlite" "SELECT value FROM prefs WHERE key = '$1'"; }

# check_pref KEY EXPECTED WHEN
check_pref() {
  local got
  got="$(pref "$1")"
  [[ "$got" == "$2" ]] || fail "$3: $1 is '$got', not $2"
}

# The MAIN MENU button, centred 60 canvas units above the bottom of the 540 x 960 window.
main_menu() {
  mark
  click 270 900
  wait_log "game over: main menu" 5 || fail "MAIN MENU did not answer the click"
  wait_log "main menu: open" 10 || fail "MAIN MENU did not lead to the main menu"
}

# show OUTCOME: opens the results of a match ending in OUTCOME and waits for the outcome's reveal.
show() {
  SWINGSHOT_GAME_OVER="$1" start_game --scene GameOverRehearsal
  wait_log "game over rehearsal: $1" 10 || fail "the rehearsal did not start ($1)"
  wait_log "game over: result .* granted" 10 || fail "no rewards were granted ($1)"
  wait_log "game over: .* trophies shown" 10 || fail "the outcome was never revealed ($1)"
}

# A win, first league: the trophy lands 2.5 s after the reveal, with the buttons.
show win
recent | grep -q "granted: trophies +2, coins +5, keys +1" || fail "a first-league win grants +2 trophies, +5 coins, +1 key"
sleep 0.8
shot win-trophy-flying
click 270 900  # the buttons are not there yet: nothing happens
sleep 2.6
recent | grep -q "game over: main menu" && fail "MAIN MENU answered before the buttons were shown"
shot win
title_gold="$(share "$out/win.png" 400x80+70+110 '#ffd23f')"
awk -v s="$title_gold" 'BEGIN { exit !(s > 0.08) }' || fail "the gold YOU WON! title is not on the screen (share $title_gold)"
main_menu
stop_game
check_pref numTrophies 3 "after the win"
check_pref coins 5 "after the win"
check_pref numKeys 1 "after the win"
check_pref gamesPlayed 1 "after the win"
check_pref wins 1 "after the win"

# Losses: half the two trophies at stake each, the buttons at once, never below zero.
trophies=3
for expected in 2 1 0 0; do
  show loss
  taken=$(( trophies - expected ))
  change="-$taken"
  [[ $taken -eq 0 ]] && change="+0"
  recent | grep -q "granted: trophies $change, coins +0, keys +0" || fail "a loss from $trophies trophies should take $taken"
  [[ $expected -eq 2 ]] && { sleep 0.6; shot loss; }
  main_menu
  stop_game
  check_pref numTrophies "$expected" "after a loss from $trophies trophies"
  trophies=$expected
done
title_coral="$(share "$out/loss.png" 400x80+70+110 '#ff4d5e')"
awk -v s="$title_coral" 'BEGIN { exit !(s > 0.08) }' || fail "the red YOU LOST title is not on the screen (share $title_coral)"
check_pref coins 5 "after the losses"
check_pref numKeys 1 "after the losses"
check_pref gamesPlayed 5 "after the losses"
check_pref wins 1 "after the losses"
echo "game_over: OK (win +2 trophies +5 coins +1 key; losses 3 -> 2 -> 1 -> 0 -> 0; MAIN MENU each time)"
