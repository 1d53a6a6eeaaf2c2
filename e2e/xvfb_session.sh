# Sourced by the end-to-end scripts: starts a private Xvfb display and glimbio on it, and stops
# both when the script exits.
#   start_game WORK_DIR GLIMBIO [game flags...]   then $display, $game, alive, shot NAME
# SCREEN (default 1280x720) is the X screen's size, GAME_SIZE (default 1280x720; empty: no --size)
# the game's window. CONNECTIVITY_CHECK (default off: the machine's network alone, as a test
# machine may have no internet) is the game's --connectivity-check.
# Debian's ImageMagick, by full path: a tool of the same name earlier on PATH may be something else.
convert=/usr/bin/convert
game=
xvfb=

stop_session() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap stop_session EXIT

start_game() {
  work=$1
  local glimbio=$2
  shift 2
  mkdir -p "$work"
  if [ -z "$xvfb" ]; then
    : >"$work/game.log"
    display=:$((100 + RANDOM % 800))
    Xvfb "$display" -screen 0 "${SCREEN:-1280x720}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
      DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
      sleep 0.1
    done
  fi
  local size=()
  [ -n "${GAME_SIZE-1280x720}" ] && size=(--size "${GAME_SIZE-1280x720}")
  DISPLAY=$display SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 \
    "$glimbio" "${size[@]}" --seed 7 --data-dir "$work/data" --connectivity-check "${CONNECTIVITY_CHECK:-off}" "$@" >>"$work/game.log" 2>&1 &
  game=$!
  sleep "${START_WAIT:-4}"  # the loading screen shows for at least 1.2 s before the menu
  alive
}

# Ends the game as a player would (Escape on the menu quits) and waits for it to exit.
quit_game() {
  DISPLAY=$display xdotool key Escape
  for _ in $(seq 50); do
    kill -0 "$game" 2>/dev/null || { wait "$game" || true; game=; return 0; }
    sleep 0.1
  done
  echo "glimbio did not quit"
  exit 1
}

# The game window's geometry as "WIDTHxHEIGHT+X+Y".
window_geometry() {
  local id
  id=$(DISPLAY=$display xdotool search --name '^Glimb\.IO$' | head -1)
  DISPLAY=$display xdotool getwindowgeometry --shell "$id" | awk -F= '
    $1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
    END { print w "x" h "+" x "+" y }'
}

alive() { kill -0 "$game" 2>/dev/null || { echo "glimbio exited:"; cat "$work/game.log"; exit 1; }; }
shot() { DISPLAY=$display import -window root "$work/$1.png"; }
