#!/usr/bin/env bash
# The deck as a player meets it, in a real window under Xvfb with real pointer events: from a
# data folder with coins and copies, the main menu's DECK button opens the deck scene; a card with
# enough copies and coins is upgraded (level, copies and coins change as the upgrade table says),
# the info popup opens and closes, a card already in the deck is refused, another card is put in
# a slot and Done goes back to the menu. After a restart the menu's deck row shows the edited deck.
#   tests/e2e/deck.sh [swingshot binary] [folder for the screenshots and the log]
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/swingshot}"
out="${2:-$here/build/e2e-deck}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$out"
fi
source "$here/tests/e2e/lib.sh"
e2e_init deck xdotool import sqlite3

# 120 coins; Thunderclap has 3 copies at level 1 (an upgrade takes 2 copies and 5 coins);
# IronWall could go up for 50 coins, RainCloud not for its 400; NightShot is unlocked; the deck is Thunderclap, LuckyStar, IronWall, RainCloud.
sqlite3 "$data/prefs.sqlite" "
  CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;
  INSERT INTO prefs VALUES ('coins', 1, 120), ('tutorialCompleted', 1, 1),
    ('card-count-Thunderclap', 1, 3), ('card-count-LuckyStar', 1, 1),
    ('unlocked-NightShot', 1, 1), ('card-count-NightShot', 1, 1),
    ('card-lvl-IronWall', 1, 3), ('card-count-IronWall', 1, 12),
    ('card-lvl-RainCloud', 1, 5), ('card-count-RainCloud', 1, 60),
    ('currCards', 3, 'Thunderclap,LuckyStar,IronWall,RainCloud');"
stored() { sqlite3 "$data/prefs.sqlite" "SELECT value FROM prefs WHERE key = '$1'"; }

# Screen points of the 540 × 960 layout, from the top left.
deck_button=(75 830)
slot_x=(84 208 332 456); slot_y=211
tile_x=(100 270 440); tile_row_y=(495 725)
upgrade_dy=80   # the upgrade button sits this far below a tile's centre
info_dx=60; info_dy=-90

start_game --scene SampleMainMenuScene
wait_log "main menu: deck Thunderclap,LuckyStar,IronWall,RainCloud" 20 || fail "the menu never showed the stored deck"
sleep 0.5
click "${deck_button[@]}"
wait_log "deck: open with 9 cards" 10 || fail "DECK never opened the deck scene"
sleep 1

# Unlocked cards come first, in game order: Thunderclap, LuckyStar, IronWall, RainCloud, NightShot.
click "${tile_x[0]}" $(( tile_row_y[0] + upgrade_dy ))
wait_log "deck: Thunderclap upgraded to level 2, 1 copies left" 5 || fail "the upgrade button did not upgrade Thunderclap"
wait_log "deck: coins 115" 2 || fail "the coins did not drop by the 5 the upgrade costs"
sleep 1
shot deck-upgraded
[[ "$(stored card-lvl-Thunderclap)" == 2 && "$(stored card-count-Thunderclap)" == 1 && "$(stored coins)" == 115 ]] \
  || fail "the store holds level $(stored card-lvl-Thunderclap), $(stored card-count-Thunderclap) copies, $(stored coins) coins"
# One copy left of the 4 that level 2 needs: the button is gone, and a second press upgrades nothing.
click "${tile_x[0]}" $(( tile_row_y[0] + upgrade_dy ))
sleep 0.5
recent | grep -q "upgraded to level 3" && fail "a card with too few copies was upgraded"

click $(( tile_x[0] + info_dx )) $(( tile_row_y[0] + info_dy ))
wait_log "deck: info Thunderclap" 5 || fail "the info button opened no popup"
sleep 0.8
shot deck-info
click 270 60
sleep 0.6

mark
click "${tile_x[1]}" "${tile_row_y[0]}"
wait_log "deck: selected LuckyStar" 5 || fail "a tap on LuckyStar did not select it"
sleep 0.3
shot deck-selected
click "${slot_x[3]}" "$slot_y"
wait_log "deck: that card is already in the deck" 5 || fail "a card already in the deck was put in again"
[[ "$(stored currCards)" == "Thunderclap,LuckyStar,IronWall,RainCloud" ]] || fail "the refused card changed the deck"

sleep 0.5
mark
click "${tile_x[1]}" "${tile_row_y[1]}"
wait_log "deck: selected NightShot" 5 || fail "a tap on NightShot did not select it"
click "${slot_x[0]}" "$slot_y"
wait_log "deck: saved NightShot,LuckyStar,IronWall,RainCloud" 5 || fail "the slot did not take NightShot"
[[ "$(stored currCards)" == "NightShot,LuckyStar,IronWall,RainCloud" ]] || fail "the store holds the deck $(stored currCards)"
sleep 0.5
shot deck-edited

click 270 898
wait_log "main menu: deck NightShot,LuckyStar,IronWall,RainCloud" 10 || fail "Done did not lead to the menu with the edited deck"
stop_game

start_game --scene SampleMainMenuScene
wait_log "main menu: deck NightShot,LuckyStar,IronWall,RainCloud" 20 || fail "after a restart the menu lost the edited deck"
sleep 1.5
shot menu-after-restart
stop_game
echo "deck: OK (screenshots in $out)"
