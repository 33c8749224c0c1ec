# Two players on one screen, for the online end-to-end scripts; sourced after lib.sh's e2e_init.
# Each player is its own game process with its own data folder and log ("$out/NAME.log"), all on
# one room server of the script's own on a free port.

# start_room_server: a swingshot-rooms beside the game binary, on 127.0.0.1 and a free port ($port).
start_room_server() {
  local server_bin
  server_bin="$(dirname "$bin")/server/swingshot-rooms"
  [[ -x "$server_bin" ]] || fail "no room server at $server_bin"
  server_log="$out/server.log"
  "$server_bin" --bind 127.0.0.1 --port 0 2>"$server_log" &
  e2e_pids+=($!)
  for _ in $(seq 50); do grep -q '"listening"' "$server_log" && break; sleep 0.1; done
  port="$(grep -o '"port":[0-9]*' "$server_log" | head -1 | cut -d: -f2)"
  [[ -n "$port" ]] || fail "the room server did not start"
}

# The window of process PID: the last one it mapped (the windowing library may make and drop a
# first one while it sets up the GL context).
window_of() {
  local w=""
  for _ in $(seq 100); do
    w="$( (xdotool search --onlyvisible --pid "$1" 2>/dev/null || true) | tail -1)"
    [[ -n "$w" ]] && break
    sleep 0.1
  done
  [[ -n "$w" ]] || fail "process $1 shows no window"
  echo "$w"
}

# start_player NAME DATA_DIR ARG...: a game process on the script's room server; sets $pid (and
# $win, that process id again, for press and shot_of) for the caller.
start_player() {
  local name="$1" dir="$2"
  shift 2
  : >"$out/$name.log"
  ALSOFT_DRIVERS=null "$bin" --data-dir "$dir" --rooms "127.0.0.1:$port" "$@" >>"$out/$name.log" 2>&1 &
  pid=$!
  e2e_pids+=("$pid")
  win=$pid
  window_of "$pid" >/dev/null
}

# await NAME PATTERN SECONDS: waits for PATTERN in NAME's log; fails after SECONDS.
await() {
  local name="$1" pattern="$2" limit="$3" start=$SECONDS
  until grep -q -- "$pattern" "$out/$name.log"; do
    (( SECONDS - start < limit )) || { log="$out/$name.log"; fail "$name: no '$pattern' within ${limit}s"; }
    sleep 0.1
  done
}

# raise PID: that player's window on top (every window covers the whole screen).
raise() { xdotool windowraise "$(window_of "$1")"; sleep 0.3; }
# press PID X Y: clicks at X Y in that player's window.
press() { raise "$1"; xdotool mousemove "$2" "$3" click 1; }
# shot_of PID NAME: a screenshot with that player's window on top.
shot_of() { raise "$1"; shot "$2"; }

# Says which command stopped the script when one fails outside the checks (an X error, say).
set -E
trap 'echo "$e2e_name: stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
