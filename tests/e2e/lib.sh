# Shared set-up of the end-to-end scripts; sourced by each, after it has re-run itself under
# Xvfb. A script calls e2e_init once, then drives the game with the helpers below:
#
#   here="$(cd "$(dirname "$0")/../.." && pwd)"
#   bin="${1:-$here/build/swingshot}"; out="${2:-$here/build/e2e-name}"
#   [[ -n "${DISPLAY:-}" ]] || exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$bin" "$out"
#   source "$here/tests/e2e/lib.sh"
#   e2e_init name xdotool import
#   start_game --scene GameScene
#
# Every game process started here is killed when the script exits, and the temporary data
# folders are removed. The game's log is "$log"; "$data" is a fresh data folder.

# e2e_init NAME [TOOL...]: checks the tools and the binary, makes the output folder and a fresh
# data folder, and sets the trap that cleans up.
e2e_init() {
  e2e_name="$1"
  shift
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$e2e_name: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
  done
  [[ -x "$bin" ]] || { echo "$e2e_name: no game binary at $bin" >&2; exit 2; }
  mkdir -p "$out"
  rm -f "$out"/*.png
  log="$out/game.log"
  : >"$log"
  e2e_pids=()
  e2e_dirs=()
  data="$(new_data_dir)"
  game=""
  from=1
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  local pid dir
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${e2e_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  for dir in "${e2e_dirs[@]}"; do rm -rf "$dir"; done
}

# A temporary folder removed at exit (a data folder for a second player, say).
new_data_dir() {
  local dir
  dir="$(mktemp -d)"
  e2e_dirs+=("$dir")
  echo "$dir"
}

fail() {
  echo "$e2e_name: FAIL: $*" >&2
  echo "--- last lines of the game's log ($log):" >&2
  grep -v botDifficulty "$log" | tail -25 >&2 || true
  exit 1
}

# The log from line $from on: the game only appends, so mark sets where "recent" begins.
recent() { tail -n "+$from" "$log"; }
mark() { from=$(( $(wc -l <"$log") + 1 )); }

# wait_log PATTERN SECONDS: waits for a line matching PATTERN in the recent log; fails at once
# if the game quits, returns 1 when the time runs out (the caller says what that means).
wait_log() {
  local pattern="$1" limit="$2" start=$SECONDS
  until recent | grep -q -- "$pattern"; do
    kill -0 "$game" 2>/dev/null || fail "the game quit while waiting for '$pattern'"
    (( SECONDS - start < limit )) || return 1
    sleep 0.1
  done
}

# start_game [ARG...]: starts the game on "$data" with its output appended to "$log" and waits
# for its window; the recent log begins with this start.
start_game() {
  mark
  ALSOFT_DRIVERS=null "$bin" --data-dir "$data" "$@" >>"$log" 2>&1 &
  game=$!
  e2e_pids+=("$game")
  xdotool search --sync --name Swingshot >/dev/null
}

stop_game() {
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
}

shot() { import -window root "$out/$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; }

# share IMAGE WxH+X+Y COLOUR: the share of the region's pixels within 10% of COLOUR.
share() {
  /usr/bin/convert "$1" -crop "$2" +repage -fuzz 10% -fill white -opaque "$3" -fill black +opaque white \
    -colorspace gray -format "%[fx:mean]" info:
}
