#!/usr/bin/env bash
# Browses and selects skins as a player would, in a real window under Xvfb: opens the skins screen
# from the main menu's SKINS button, swipes the ring with the pointer until it settles on other
# figures, selects an owned skin, meets a locked one, looks at an emote tab, goes back, then
# starts a match and checks that the player's golfer wears the skin selected.
#   tests/e2e/skins.sh [swingshot binary] [folder for screenshots and the log]
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/swingshot}"
out="${2:-$here/build/e2e-skins}"
[[ -n "${DISPLAY:-}" ]] || exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$out"
source "$here/tests/e2e/lib.sh"
e2e_init skins xdotool import /usr/bin/compare python3

# The last skin the ring settled on since the mark, and what the button said for it.
settled_skin() { recent | grep -o 'skins: settled on skin [0-9]*' | tail -1 | grep -o '[0-9]*$'; }
settled_button() { recent | grep 'skins: settled on skin' | tail -1 | grep -o 'button [A-Za-z]*$'; }
# A quick swipe to the right in the lower half of the window: 380 px in about 0.15 s.
swipe() {
  xdotool mousemove 60 660 mousedown 1 sleep 0.03 \
    mousemove 120 660 sleep 0.02 mousemove 180 660 sleep 0.02 mousemove 240 662 sleep 0.02 \
    mousemove 300 662 sleep 0.02 mousemove 360 664 sleep 0.02 mousemove 440 664 sleep 0.02 mouseup 1
}
# Pixels that differ between two screenshots in the band of the figures.
changed() { /usr/bin/compare -metric AE -fuzz 5% -crop 540x420+0+260 "$1" "$2" null: 2>&1 || true; }

# A player who chose skin 1 (Pro) and the first celebration before: the game makes its store,
# then the choices go in.
"$bin" --headless --data-dir "$data" --scene SkinsScene --frames 2 >>"$log" 2>&1 || fail "the store could not be made"
python3 - "$data/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES ('skinIndex', 1, 1), ('celebrateIndex', 1, 0)")
db.commit()
PY

start_game --seed 11 --scene SampleMainMenuScene
wait_log "main menu: open" 20 || fail "the main menu never opened"
sleep 1
click 205 830
wait_log "skins: open with skin" 10 || fail "the SKINS button did not open the skins screen"
wait_log "skins: settled on skin" 10 || fail "the ring never settled on entry"
first=$(settled_skin)
[[ "$(settled_button)" == "button Selected" ]] || fail "the selected skin in front says '$(settled_button)', not Selected"
sleep 1
shot 1-carousel

# Swipe until the ring has shown an owned skin to select and a locked one (the display order
# puts the owned skins first), at most eight swipes.
selected="" locked=""
for attempt in 1 2 3 4 5 6 7 8; do
  mark
  before="$(settled_skin || true)"
  swipe
  if (( attempt == 1 )); then
    sleep 0.25
    shot 2-turning
  fi
  wait_log "skins: settled on skin" 6 || fail "swipe $attempt: the ring never settled"
  now=$(settled_skin)
  (( attempt > 1 )) || [[ "$now" != "$first" ]] || fail "the first swipe left skin $first in front"
  case "$(settled_button)" in
    "button Select")
      if [[ -z "$selected" ]]; then
        shot 3-owned
        mark
        click 270 840
        wait_log "skins: selected skin $now" 5 || fail "Select on skin $now was not taken"
        selected=$now
      fi ;;
    "button Locked")
      if [[ -z "$locked" ]]; then
        locked=$now
        sleep 0.5
        shot 4-locked
        mark
        click 270 840
        sleep 0.5
        recent | grep -q "skins: selected" && fail "the Locked button selected skin $now"
      fi ;;
  esac
  [[ -n "$selected" && -n "$locked" ]] && break
done
[[ -n "$selected" ]] || fail "no swipe brought an owned skin to select"
[[ -n "$locked" ]] || fail "no swipe brought a locked skin"
px=$(changed "$out/1-carousel.png" "$out/4-locked.png")
(( ${px%%.*} > 20000 )) || fail "the figures look the same after the swipes ($px pixels changed)"

# An emote tab: the figures wear the skin just selected and play their emote.
mark
click 375 155
wait_log "skins: emote tab celebrate" 5 || fail "the EMOTES tab did not show the emotes"
wait_log "skins: settled on celebrate 0, button Selected" 5 || fail "the selected celebration was not in front, Selected"
sleep 1
shot 5-emotes

mark
click 70 56
wait_log "main menu: open" 10 || fail "Back did not lead to the main menu"
sleep 0.5
shot 6-menu
stop_game

# The selection is stored: a match started now dresses the player's golfer in it.
start_game --seed 11 --scene GameScene
wait_log "match: local golfer wears skin $selected " 30 || fail "the match did not dress the player in skin $selected"
wait_log "camera: course overview, Play shown" 30 || fail "the course overview never offered Play"
sleep 1
click 270 770
wait_log "camera: following the golfers" 20 || fail "the round never started"
sleep 1.5
shot 7-match
echo "skins: PASS (settled first on $first, selected skin $selected, skin $locked locked)"
