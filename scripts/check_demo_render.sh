#!/usr/bin/env bash
# Renders DemoScene in a 540x960 window under Xvfb (or SDL's offscreen driver when there is no
# xvfb-run) and checks the read-back frame: sky, water, green and ring colours where the demo puts
# them, the HUD portrait drawn through a render texture, text pixels in the top bar, and a frame
# that is not blank.
#
# usage: scripts/check_demo_render.sh [path/to/swingshot] [output.png]
set -euo pipefail

BIN=${1:-build/swingshot}
OUT=${2:-$(mktemp --suffix=.png)}
FRAMES=90

if [ ! -x "$BIN" ]; then
  echo "check_demo_render: no executable at $BIN (build first)" >&2
  exit 2
fi
command -v convert >/dev/null || { echo "check_demo_render: ImageMagick's convert is missing (scripts/setup.sh)" >&2; exit 2; }

rm -f "$OUT"
# Its own data folder: one another copy uses (a developer's game, a parallel test) is refused.
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 540x960x24" "$BIN" --scene DemoScene --frames "$FRAMES" --data-dir "$DATA" --screenshot "$OUT"
else
  SDL_VIDEODRIVER=offscreen "$BIN" --scene DemoScene --frames "$FRAMES" --data-dir "$DATA" --screenshot "$OUT"
fi
[ -s "$OUT" ] || { echo "check_demo_render: no screenshot was written" >&2; exit 1; }

size=$(convert "$OUT" -format "%wx%h" info:)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }

[ "$size" = "540x960" ] && pass "frame is 540x960" || fail "frame is $size, expected 540x960"

# Average colour of a region given as WxH+X+Y (top-left origin), as "r g b" in 0..255.
avg() { convert "$OUT" -crop "$1" +repage -scale '1x1!' -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info:; }

# check NAME REGION CONDITION: the condition is an awk expression over r, g, b.
check() {
  local name=$1 region=$2 cond=$3 rgb
  rgb=$(avg "$region")
  if echo "$rgb" | awk "{ r=\$1; g=\$2; b=\$3; exit !($cond) }"; then
    pass "$name ($region) is $rgb"
  else
    fail "$name ($region) is $rgb, expected $cond"
  fi
}

check "sky above the horizon"  40x30+250+150  'b > 230 && b >= g && g >= r && r > 140'
check "water left of the green" 60x40+20+430  'b > 200 && b > g + 20 && g > r + 40'
check "grass rim of the green" 12x6+178+398   'g > r + 60 && g > b + 60'
check "outer scoring ring"     14x6+205+395   'r > 230 && g > 170 && b < 140'
check "inner scoring ring"     10x6+240+398   'r > 220 && g < 170 && b > 100 && b < 210'
check "sand on the terrain"    30x30+440+680  'r > 200 && g > 180 && b > 100 && b < 190 && r > b + 50'
check "fairway on the terrain" 40x40+150+870  'g > r + 60 && g > b + 100'
check "top bar"                40x20+380+70   'b > r + 60 && b > g + 40 && r < 120'
check "portrait background (render texture)" 6x6+36+40 'r > 230 && g > 200 && b < 190 && b > 100'
check "portrait golfer (render texture)"     10x8+56+76 'r > 170 && g < 110 && b < 110'

# Text: the bar's title ("回合1/3") leaves bright glyph pixels on the dark bar.
bright=$(convert "$OUT" -crop 240x50+150+35 +repage -colorspace gray -threshold 90% -format "%[fx:mean]" info:)
if awk "BEGIN { exit !($bright > 0.04 && $bright < 0.5) }"; then
  pass "text pixels in the top bar: $bright of the title area"
else
  fail "text pixels in the top bar: $bright of the title area, expected 0.04 to 0.5"
fi

# Not blank: plenty of distinct colours and contrast.
read -r deviation colours < <(convert "$OUT" -format "%[fx:standard_deviation] %k\n" info:)
if awk "BEGIN { exit !($deviation > 0.1 && $colours > 2000) }"; then
  pass "frame is not blank (deviation $deviation, $colours colours)"
else
  fail "frame looks blank (deviation $deviation, $colours colours)"
fi

if [ "$failures" -gt 0 ]; then
  echo "check_demo_render: $failures check(s) failed; frame kept at $OUT"
  exit 1
fi
echo "check_demo_render: all checks passed ($OUT)"
