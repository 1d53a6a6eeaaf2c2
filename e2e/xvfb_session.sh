# Sourced by the end-to-end scripts: starts a private Xvfb display and glimbio on it, and stops
# both when the script exits.
#   start_game WORK_DIR GLIMBIO [game flags...]   then $display, $game, alive, shot NAME
# Nothing here sleeps for a time that assumes the machine's speed: every wait polls for what it
# waits for (wait_until, wait_for), up to a deadline generous enough for a slow, loaded machine.
# SCREEN (default 1280x720) is the X screen's size, GAME_SIZE (default 1280x720; empty: no --size)
# the game's window. CONNECTIVITY_CHECK (default off: the machine's network alone, as a test
# machine may have no internet) is the game's --connectivity-check.
# Debian's ImageMagick, by full path: a tool of the same name earlier on PATH may be something else.
convert=/usr/bin/convert
game=
xvfb=

# The game goes first, and is given time to close its window: an X server gone under a running
# game ends it in Xlib's exit instead of its own.
stop_session() {
  if [ -n "$game" ] && kill "$game" 2>/dev/null; then
    for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  fi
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
    x_server_up() { DISPLAY=$display xdpyinfo >/dev/null 2>&1; }
    wait_until "the X server" 30 x_server_up
  fi
  local size=()
  [ -n "${GAME_SIZE-1280x720}" ] && size=(--size "${GAME_SIZE-1280x720}")
  DISPLAY=$display SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 \
    "$glimbio" "${size[@]}" --seed 7 --data-dir "$work/data" --connectivity-check "${CONNECTIVITY_CHECK:-off}" "$@" >>"$work/game.log" 2>&1 &
  game=$!
  wait_until "the game's window" 60 window_shown
}

# Ends the game as a player would (Escape on the menu quits) and waits for it to exit. The key is
# pressed again every two seconds, in case the menu was not up yet to take it.
quit_game() {
  for try in $(seq 300); do
    [ $((try % 20)) = 1 ] && DISPLAY=$display xdotool key Escape
    kill -0 "$game" 2>/dev/null || { wait "$game" || true; game=; return 0; }
    sleep 0.1
  done
  echo "glimbio did not quit"
  exit 1
}

# Runs CHECK (the words after the first two) every tenth of a second until it passes; fails the
# script once SECONDS have gone by without it, or as soon as the game has exited.
wait_until() {  # what seconds check...
  local what=$1 until=$((SECONDS + $2))
  shift 2
  while :; do
    [ -n "$game" ] && alive
    "$@" && return 0
    [ "$SECONDS" -lt "$until" ] || break
    sleep 0.1
  done
  echo "never saw: $what"
  exit 1
}
# The same with a fresh screenshot "now" before every try, for a check that reads it.
wait_for() {  # what seconds check...
  local what=$1 seconds=$2
  shift 2
  wait_until "$what" "$seconds" shot_and "$@"
}
shot_and() { shot now; "$@"; }

window_shown() { [ -n "$(DISPLAY=$display xdotool search --onlyvisible --name '^Glimb\.IO$' 2>/dev/null)" ]; }
in_log() { grep -q "$1" "$work/game.log"; }  # pattern
more_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# Share of pixels in a region WxH+X+Y of screenshot NAME that pass an fx test.
share() { "$convert" "$work/$1.png" -crop "$2" +repage -fx "$3" -format "%[fx:mean]" info:; }
# The main menu's green title, in a 1280x720 window (the loading screen's logo has far less green there).
menu_shown() { more_than "$(share now 420x80+420+100 "(g>0.7&&r<0.5&&b<0.6)?1:0")" 0.15; }
wait_for_menu() { wait_for "the main menu" 90 menu_shown; }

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
