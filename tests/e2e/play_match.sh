#!/usr/bin/env bash
# Plays Swingshot as a person would, in a real window under Xvfb: presses Play with a pointer
# event, winds up and flicks a shot, checks on the game's log and on screenshots that the shot
# left, the ball flew and its points text showed, then lets the match run to its end and checks
# the won or eliminated panel.
#   tests/e2e/play_match.sh [swingshot binary] [folder for screenshots and the log]
# SWINGSHOT_E2E_HOLD sets how long the finger holds still to wind up (seconds, default 0.35).
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/swingshot}"
out="${2:-$here/build/e2e}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$out"
fi
source "$here/tests/e2e/lib.sh"
e2e_init play_match xdotool import /usr/bin/convert

# A fresh data dir starts in the tutorial (tests/e2e/first_run.sh plays it); this one is the match.
start_game --seed 5 --scene GameScene
wait_log "camera: course overview, Play shown" 30 || fail "the course overview never offered Play"
sleep 1.5
shot 1-overview

# The Play button of the start menu, bottom centre of the 540x960 window.
xdotool mousemove 270 770 click 1
wait_log "HUD: Play" 5 || fail "the click on Play did not reach the button"
wait_log "camera: following the golfers" 20 || fail "the round never started"
sleep 1.5
shot 2-before-shot

# Wind up by holding still, then flick up quickly with a little drift to the left. A ball that
# ends in the water scores nothing and shows no text; the golfer then gets another shot.
shots=0
stopped=0
while (( shots < 4 && ! stopped )); do
  from=$(( $(wc -l <"$log") + 1 ))
  took=0
  for attempt in 1 2 3; do
    xdotool mousemove 270 640 mousedown 1
    sleep "${SWINGSHOT_E2E_HOLD:-0.35}"
    shot 3-aiming
    # A slow machine (software rendering on two cores) may not have drawn the gauge yet.
    for wait in 1 2 3 4 5 6; do
      awk -v g="$(share "$out/3-aiming.png" 240x24+150+795 "#ffc82e")" 'BEGIN { exit !(g > 0.05) }' && break
      sleep 0.1
      shot 3-aiming
    done
    if (( shots == 0 && attempt == 1 )); then
      # The whole flick as one motion event, as a fast finger on a slow frame gives it: the swipe
      # must read it from the event's own timing, not miss it between two frames.
      xdotool mousemove 262 340
      sleep 0.1
      xdotool mouseup 1
      wait_log "swipe shot:" 3 || fail "a flick in a single motion event took no shot ($(recent | grep -o 'swipe rejected.*' | tail -1))"
      echo "play_match: a flick in one motion event was taken"
      took=1
      break
    fi
    for i in $(seq 1 12); do xdotool mousemove $((270 - i)) $((640 - i * 28)); sleep 0.03; done
    xdotool mouseup 1
    if wait_log "swipe shot:" 3; then took=1; break; fi
    sleep 1
  done
  (( took )) || fail "three wind-ups and flicks took no shot"
  shots=$((shots + 1))
  wait_log "ball 'Ball0' struck" 5 || fail "the shot was taken but the ball was never struck"
  sleep 0.6
  shot 4-flight
  start=$SECONDS
  until recent | grep -q "ball 'Ball0' stopped: +"; do
    if recent | grep -q "ball 'Ball0' in the water"; then break; fi
    (( SECONDS - start < 25 )) || fail "the local ball never came to rest"
    sleep 0.1
  done
  if recent | grep -q "ball 'Ball0' stopped: +"; then
    stopped=1
  else
    echo "play_match: shot $shots went into the water; shooting again"
    recent | grep -q "Finish Shot" && fail "the round ended before a dry shot"
    sleep 3
  fi
done
(( stopped )) || fail "four shots in a row went into the water"
points="$(recent | grep -o "ball 'Ball0' stopped: +[0-9]*" | head -1)"
echo "play_match: ${points#ball }"

# Pictures: the aim shows its dashed line and gauge, the flight differs from the aim, and the
# points text (drawn with a black outline over everything) shows after the stop.
aim_change="$(/usr/bin/convert "$out/3-aiming.png" "$out/4-flight.png" -compose difference -composite \
                -colorspace gray -format "%[fx:mean]" info:)"
awk -v d="$aim_change" 'BEGIN { exit !(d > 0.03) }' || fail "the picture hardly changed while the ball flew ($aim_change)"
gauge="$(share "$out/3-aiming.png" 240x24+150+795 "#ffc82e")"
awk -v g="$gauge" 'BEGIN { exit !(g > 0.05) }' || fail "no wind-up gauge while aiming ($gauge)"
# The local text is drawn over everything: a light or coloured fill with a black outline,
# around the pixel the game logged for it.
where="$(recent | awk "/ball 'Ball0' stopped: \\+/ { mine = 1 } mine && /floating text '\\+[0-9]*' at pixel/ { print; exit }" \
          | grep -o "at pixel [0-9-]*,[0-9-]*")"
[[ -n "$where" ]] || fail "no points text was spawned for the local ball"
xy="${where##* }"
x=$(( ${xy%,*} - 90 )); y=$(( ${xy#*,} - 80 ))
(( x < 0 )) && x=0; (( y < 0 )) && y=0
# On a loaded machine the frame with the new text may not be on the screen yet: look again a
# few times, each a fraction of the text's 1.5 s rise.
for look in 1 2 3 4; do
  sleep 0.3
  shot 5-points
  outline="$(share "$out/5-points.png" "180x130+$x+$y" "#000000")"
  awk -v o="$outline" 'BEGIN { exit !(o > 0.03) }' && break
done
awk -v o="$outline" 'BEGIN { exit !(o > 0.03) }' || fail "no points text on the screen near $xy (outline share $outline)"

# The rest of the match plays itself; the player's end panel shows when it is out or has won.
wait_log "match: the player" 200 || fail "the player's match never ended"
result="$(grep -o "match: the player.*" "$log" | head -1)"
echo "play_match: $result"
sleep 1.5
shot 6-end-panel
if [[ "$result" == *won* ]]; then colour="#ffd23f"; else colour="#ff4d5e"; fi
# The panel sits at the top right, beside the leaderboard, so the watched golfer stays in view.
panel_rect=290x200+228+140
panel="$(share "$out/6-end-panel.png" "$panel_rect" "$colour")"
awk -v p="$panel" 'BEGIN { exit !(p > 0.25) }' || fail "no end panel on the screen ($panel)"
# Nothing else shows through it: world labels (name plates, points) have black outlines.
through="$(/usr/bin/convert "$out/6-end-panel.png" -crop "$panel_rect" +repage -colorspace gray -threshold 8% -negate \
             -format "%[fx:mean]" info:)"
awk -v b="$through" 'BEGIN { exit !(b < 0.005) }' || fail "labels drawn over the end panel ($through of its pixels black)"
wait_log "match: over, won by" 200 || fail "the match never ended"
sleep 2
shot 7-match-over
echo "play_match: $(grep -o "match: over, won by.*" "$log" | head -1)"
echo "play_match: PASS (pictures in $out)"
