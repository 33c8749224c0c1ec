#!/usr/bin/env bash
# The shop with real pointer events under Xvfb: the main menu's coin counter leads there; a skin bought with coins (the counter drops by its
# price, the button shows purchased, still after a restart), a skin refused for too few gems (the
# not-enough popup, closed again), three rewarded views on a 3-view emote, and the daily offer
# counting down and changing to the next group when its clock passes local midnight.
#   tests/e2e/shop.sh [swingshot binary] [folder for screenshots and the log]
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/swingshot}"
out="${2:-$here/build/e2e-shop}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$out"
fi
source "$here/tests/e2e/lib.sh"
e2e_init shop xdotool import sqlite3 convert

# A player with 600 coins and 5 gems, who has picked the first skin.
sqlite3 "$data/prefs.sqlite" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;
  INSERT INTO prefs VALUES ('coins', 1, 600), ('gems', 1, 5), ('skinIndex', 1, 0), ('tutorialCompleted', 1, 1);"

# Buy buttons of the first row of the fixed offer and of the daily offer (window pixels).
gentleman=(100 672); champion=(270 672); dance=(440 672)
ok_button=(270 584)

# The main menu's coin counter leads to the shop.
start_game --scene SampleMainMenuScene
wait_log "main menu: open" 20 || fail "the main menu did not open"
wait_log "coin counter: 600" 5 || fail "the main menu's coin counter did not show 600"
sleep 1
mark
click 313 186
wait_log "shop: open" 10 || fail "the coin counter did not lead to the shop"
wait_log "coin counter: 600" 5 || fail "the shop's coin counter did not show 600"
group="$(recent | sed -n 's/.*rotating shop daily-: group \([0-9]\).*/\1/p' | head -1)"
[[ -n "$group" ]] || fail "the daily offer showed no group"
sleep 1.5
shot 1-shop

# --- A skin for 500 coins.
mark
click "${gentleman[@]}"
wait_log "purchase result: success (SkinGentleman)" 5 || fail "the coin purchase did not succeed"
wait_log "unlock skin: 4" 2 || fail "the bought skin was not unlocked"
wait_log "coin counter: 100" 2 || fail "the coin counter did not drop by the price"
wait_log "shop button SkinGentleman: purchased" 2 || fail "the button did not show purchased"
sleep 1
shot 2-bought
# The purchased label is dark green over the card; before the purchase there was none.
[[ "$(share "$out/2-bought.png" 140x40+30+652 '#1f7a2e')" > 0.3 ]] || fail "no purchased label on the card"
[[ "$(share "$out/1-shop.png" 140x40+30+652 '#1f7a2e')" < 0.05 ]] || fail "a purchased label before the purchase"

# --- 120 gems with 5.
mark
click "${champion[@]}"
wait_log "Not enough gems" 5 || fail "too few gems did not show the not-enough popup"
sleep 0.8
shot 3-not-enough
recent | grep -q "shop button SkinChampion: purchased" && fail "the refused skin shows purchased"
mark
click "${ok_button[@]}"
wait_log "shop: not-enough popup closed" 5 || fail "OK did not close the not-enough popup"

# --- Three views on a 3-view emote.
mark
click "${dance[@]}"
wait_log "views counted: EmoteVictoryDance 1/3" 5 || fail "the first view was not counted"
sleep 0.5
click "${dance[@]}"
wait_log "views counted: EmoteVictoryDance 2/3" 5 || fail "the second view was not counted"
sleep 0.5
click "${dance[@]}"
wait_log "purchase result: success (EmoteVictoryDance)" 5 || fail "the third view did not buy the emote"
wait_log "shop button EmoteVictoryDance: purchased" 2 || fail "the emote does not show purchased"
[[ "$(recent | grep -c 'one view counted for EmoteVictoryDance')" == 3 ]] || fail "not one view per press"

# --- The countdown runs.
shot 4-countdown-a
sleep 2.2
shot 4-countdown-b
[[ "$(compare -metric AE -crop 240x34+270+104 "$out/4-countdown-a.png" "$out/4-countdown-b.png" null: 2>&1 || true)" != 0 ]] \
  || fail "the countdown did not change"

# --- After a restart: still bought, the coins still 100.
stop_game
start_game --scene ShopScene
wait_log "shop: open" 20 || fail "the shop did not open again"
wait_log "shop button SkinGentleman: purchased" 2 || fail "the skin is not purchased after a restart"
wait_log "coin counter: 100" 5 || fail "the coins did not stay spent"
recent | grep -q "shop button SkinChampion: purchased" && fail "the refused skin shows purchased after a restart"

# --- The daily offer changes at local midnight: the clock is put 4 s before it.
stop_game
now=$(date +%s)
midnight=$(date -d "tomorrow 00:00" +%s)
export SWINGSHOT_CLOCK_OFFSET=$(( midnight - now - 4 ))
start_game --scene ShopScene
wait_log "rotating shop daily-: group $group " 20 || fail "the moved clock showed another group before midnight"
sleep 0.5
shot 5-before-midnight
wait_log "should rotate shop:" 10 || fail "the countdown never ran out"
next=$(( (group + 1) % 3 ))
wait_log "rotating shop daily-: group $next " 3 || fail "the daily offer did not change to group $next"
sleep 1
shot 6-next-group
echo "shop: ok ($out)"
