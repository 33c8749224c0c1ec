#!/usr/bin/env bash
# Types into the UI kit's text field as a person would, in a real window under Xvfb: clicks the
# field of the UiKitGallery screen, types Latin and Chinese characters with the keyboard, deletes
# the last Chinese character with Backspace and confirms with Enter; the game's log must show the
# confirmed name, and a screenshot of the typed text is kept.
#   tests/e2e/text_field.sh [swingshot binary] [folder for the screenshot and the log]
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/swingshot}"
out="${2:-$here/build/e2e-text}"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$out"
fi
source "$here/tests/e2e/lib.sh"
e2e_init text_field xdotool import

start_game --scene UiKitGallery
window=$(xdotool search --sync --name Swingshot | head -1)
sleep 1
# The name field: 300 × 64 at 20, 405 from the top left of the 540 × 960 layout.
xdotool mousemove --window "$window" 170 437 click 1
sleep 0.5
# xdotool types a character missing from the keymap by remapping a spare key first; typed too
# fast, the first such character can reach the window before the new mapping does.
xdotool type --delay 150 "Ann 安娜安"
xdotool key --delay 60 BackSpace
sleep 0.5
import -window root "$out/typed.png"
sleep 0.53
import -window root "$out/typed-blink.png"
xdotool key Return
start=$SECONDS
until grep -q "UiKitGallery: name confirmed:" "$log"; do
  kill -0 "$game" 2>/dev/null || fail "the game quit before the name was confirmed"
  (( SECONDS - start < 10 )) || fail "Enter never confirmed the name"
  sleep 0.1
done
got=$(grep -o "UiKitGallery: name confirmed: .*" "$log" | head -1)
[[ "$got" == "UiKitGallery: name confirmed: Ann 安娜" ]] || fail "expected 'Ann 安娜', the field confirmed '${got#*confirmed: }'"
echo "text_field: ok: typed 'Ann 安娜安', Backspace, Enter -> '${got#*confirmed: }' ($out/typed.png)"
