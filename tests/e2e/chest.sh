#!/usr/bin/env bash
# Keys and a chest, with real pointer events under Xvfb: three keys preset in a fresh data dir
# make the menu's key widget pulse; Open spends the keys and fades to the chest, which drops in;
# each tap of Open gives one item that lands in the grid; Collect returns to the menu. The coins
# and card copies in the store afterwards are what the chest showed.
#   tests/e2e/chest.sh [swingshot binary] [folder for screenshots and the log]
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/swingshot}"
out="${2:-$here/build/e2e-chest}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$out"
fi
source "$here/tests/e2e/lib.sh"
e2e_init chest xdotool import sqlite3 compare

pref() { sqlite3 "$data/prefs.sqlite" "select value from prefs where key='$1'"; }

# --- A fresh store with three keys and the tutorial done.
ALSOFT_DRIVERS=null "$bin" --headless --data-dir "$data" --scene SampleMainMenuScene --frames 2 >>"$log" 2>&1
sqlite3 "$data/prefs.sqlite" "insert or replace into prefs values('numKeys', 1, 3);
                              insert or replace into prefs values('tutorialCompleted', 1, 1);"
coins_before="$(pref coins)"
coins_before="${coins_before:-0}"

# --- The key widget offers a chest and pulses.
start_game --scene SampleMainMenuScene
wait_log "keys: 3 of 3, open button pulsing" 15 || fail "three keys did not turn the key widget into the open button"
sleep 1
shot 1-menu-open-a
sleep 0.4
shot 2-menu-open-b
changed="$(compare -metric AE "$out/1-menu-open-a.png[136x110+394+352]" "$out/2-menu-open-b.png[136x110+394+352]" null: 2>&1 || true)"
(( ${changed%% *} > 50 )) || fail "the open button did not pulse ($changed pixels changed between two shots)"

# --- Open: the keys are spent at once and the chest drops in.
mark
click 462 420
wait_log "keys: open chest" 5 || fail "the open button did nothing"
wait_log "chest: dropping, 4 openings" 10 || fail "Open did not lead to the chest"
[[ "$(pref numKeys)" == 0 ]] || fail "the keys were not spent by Open (numKeys $(pref numKeys))"
sleep 0.3
shot 3-chest-dropping
wait_log "chest: hit the ground" 5 || fail "the chest never touched down"
wait_log "chest: idle, open shown" 5 || fail "the chest never offered to open"

# --- Four taps, four items.
declare -A copies=()
coins_given=0
for i in 1 2 3 4; do
  mark
  click 270 860
  wait_log "chest: item $i of 4 " 5 || fail "tap $i did not open the chest"
  wait_log "chest: credited " 5 || fail "item $i was not credited"
  (( i == 1 )) && shot 4-chest-reveal
  line="$(recent | grep -m1 "chest: credited ")"
  if [[ "$line" =~ credited\ coins\ x([0-9]+) ]]; then
    coins_given=$(( coins_given + BASH_REMATCH[1] ))
  elif [[ "$line" =~ credited\ card\ ([A-Za-z0-9_-]+)\ x[0-9]+,\ copies\ now\ ([0-9]+) ]]; then
    copies[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
  else
    fail "an unreadable credit: $line"
  fi
  if (( i < 4 )); then
    wait_log "chest: idle, open shown" 5 || fail "the chest did not come back for opening $((i + 1))"
  fi
  (( i == 3 )) && { sleep 0.6; shot 5-chest-grid; }
done
wait_log "chest: moving off" 5 || fail "the empty chest did not move off"
wait_log "chest: collect shown" 2 || fail "no collect button after the last item"
sleep 1.2
shot 6-chest-emptied
credits="$(sed -n '/keys: open chest/,$p' "$log" | grep -c "chest: credited ")"
(( credits == 4 )) || fail "four items gave $credits credits"

# --- Collect: back to the menu, the store holds what the chest showed.
mark
click 270 860
wait_log "chest: collect" 5 || fail "Collect did nothing"
wait_log "main menu: open" 10 || fail "Collect did not return to the main menu"
wait_log "keys: 0 of 3" 5 || fail "the key widget did not show the spent keys"
sleep 0.8
shot 7-menu-after
coins_after="$(pref coins)"
(( coins_after == coins_before + coins_given )) ||
  fail "the store holds $coins_after coins; the chest showed $coins_given more than $coins_before"
for card in "${!copies[@]}"; do
  [[ "$(pref "card-count-$card")" == "${copies[$card]}" ]] ||
    fail "card $card: the store holds $(pref "card-count-$card") copies, the chest showed ${copies[$card]}"
  [[ "$(pref "unlocked-$card")" == 1 ]] || fail "card $card was given but is not unlocked"
done
grep -q "coins now $coins_after" "$log" || fail "the chest never showed the balance the store holds ($coins_after)"
# The deck shows the same balance and copies (the screenshot is for a person to compare).
mark
click 75 830
wait_log "deck: open with" 10 || fail "DECK did not open the deck after the chest"
sleep 1
shot 8-deck-after
echo "chest: ok ($coins_given coins, cards: ${!copies[*]}; $out)"
