#!/usr/bin/env bash
# End to end: the window as a desktop player meets it, on a fresh data folder.
#  - an explicit --size 720x1280 opens a portrait window of exactly that size;
#  - on a 1280x720 display the rotate button turns the window portrait inside the display;
#  - F11 switches to full screen and Alt+Enter back to the window;
#  - the window opens at the size and place it had when the game was last closed.
#   desktop_window.sh GLIMBIO WORK_DIR
set -euo pipefail
. "$(dirname "$0")/xvfb_session.sh"
glimbio=$1
rm -rf "$2"
geometry_is() { [ "$(window_geometry)" = "$1" ]; }
expect_geometry() {  # what, expected WxH+X+Y
  wait_until "$1: the window at $2" 30 geometry_is "$2"
  echo "$1: $2"
}
inside_display() {  # what
  local w h x y
  IFS='x+' read -r w h x y <<<"$(window_geometry)"
  if [ $((x + w)) -gt 1280 ] || [ $((y + h)) -gt 720 ] || [ "$x" -lt 0 ] || [ "$y" -lt 0 ]; then
    echo "$1: window ${w}x${h}+${x}+${y} is not inside the 1280x720 display"
    exit 1
  fi
  echo "$1: ${w}x${h}+${x}+${y}"
}

# Every start goes without adverts: from the second launch on the launch advert would cover the
# window. Portrait by the size asked for, on a display large enough for it.
SCREEN=1600x1400 GAME_SIZE=720x1280 start_game "$2/portrait" "$glimbio" --consent required=0 --ads fill=0
id=$(DISPLAY=$display xdotool search --name '^Glimb\.IO$' | head -1)
DISPLAY=$display import -window "$id" "$work/portrait.png"
shape=$(identify -format "%wx%h" "$work/portrait.png")
[ "$shape" = 720x1280 ] || { echo "--size 720x1280 gave a ${shape} window"; exit 1; }
echo "portrait: ${shape} screenshot"
quit_game
stop_session
xvfb=

# Rotating on a display no taller than the landscape window.
start_game "$2/rotate" "$glimbio" --consent required=0 --ads fill=0
inside_display "landscape"
wait_for_menu
# The rotate button is the top-left corner button: 16 units in, 64 units wide, 1.2 pixels a unit.
portrait() { IFS='x+' read -r w h _ _ <<<"$(window_geometry)"; [ "$w" -lt "$h" ]; }
DISPLAY=$display xdotool mousemove 58 58 click 1
wait_until "the window turned portrait by the rotate button" 30 portrait
inside_display "rotated"
quit_game

# Full screen and back, then the remembered place.
GAME_SIZE=900x500 start_game "$2/rotate" "$glimbio" --consent required=0 --ads fill=0
# Moved again until it stays: the game may still place its new window itself just after it shows.
moved() { geometry_is 900x500+200+120 || { DISPLAY=$display xdotool search --name '^Glimb\.IO$' windowmove 200 120; false; }; }
wait_until "the window moved to 200,120" 30 moved
echo "moved: 900x500+200+120"
# Without a window manager (as here) the X server leaves the window's size alone: the switch shows
# in the log, and the way back must restore the window.
DISPLAY=$display xdotool key F11
wait_until "F11 switching to full screen" 30 in_log "\[SDL\] full screen"
DISPLAY=$display xdotool key alt+Return
wait_until "Alt+Enter switching back to a window" 30 in_log "\[SDL\] windowed"
expect_geometry "windowed again" "900x500+200+120"
quit_game
GAME_SIZE= start_game "$2/rotate" "$glimbio" --consent required=0 --ads fill=0
expect_geometry "reopened" "900x500+200+120"
echo "window behaves"
