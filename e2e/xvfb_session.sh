# Sourced by the end-to-end scripts: starts a private Xvfb display and glimbio on it, and stops
# both when the script exits.
#   start_game WORK_DIR GLIMBIO [game flags...]   then $display, $game, alive, shot NAME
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
  display=:$((100 + RANDOM % 800))
  Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  DISPLAY=$display SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 \
    "$glimbio" --size 1280x720 --seed 7 --data-dir "$work/data" "$@" >"$work/game.log" 2>&1 &
  game=$!
  sleep "${START_WAIT:-4}"  # the loading screen shows for at least 1.2 s before the menu
  alive
}

alive() { kill -0 "$game" 2>/dev/null || { echo "glimbio exited:"; cat "$work/game.log"; exit 1; }; }
shot() { DISPLAY=$display import -window root "$work/$1.png"; }
