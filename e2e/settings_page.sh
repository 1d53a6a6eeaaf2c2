#!/usr/bin/env bash
# End to end: the settings page on the real glimbio in Xvfb. Opens it from the menu's S button,
# moves the stick's boost button to the other side, switches the music off, chooses classic
# steering and portrait; the window turns to portrait and the choices are in the settings file. A
# restart with the same data folder opens in portrait.
#   settings_page.sh GLIMBIO WORK_DIR
set -euo pipefail
. "$(dirname "$0")/xvfb_session.sh"
rm -rf "$2/data"
start_game "$2" "$1" --bots 6 --platform android:32 --consent required=0 --ads fill=0
click() { DISPLAY=$display xdotool mousemove "$1" "$2" click 1; sleep 0.4; alive; }
portrait() {
  local geometry width rest
  geometry=$(window_geometry)
  width=${geometry%%x*}
  rest=${geometry#*x}
  [ "${rest%%+*}" -gt "$width" ]
}

# 1280x720 shows 600 canvas units across its height: 1.2 pixels a unit, origin at the centre.
wait_for_menu
click 58 662     # the S button, bottom left
wait_for "the settings page over the menu" 30 eval '! menu_shown'
click 62 58      # the stick-side switch, top left of the page (shown with the joystick)
click 254 58     # the music switch, top left of the page beside the privacy button
click 576 312    # the classic card, third of the steering row
click 855 312    # the portrait card, first of the orientation row
wait_until "the window turning to portrait" 30 portrait
echo "after choosing portrait: window $(window_geometry)"
settings=$work/data/settings.json
# The last choice in the file: the ones before it were stored before it.
portrait_stored() { grep -q '"portrait_mode": *1' "$settings" 2>/dev/null; }
wait_until "portrait in the settings file" 30 portrait_stored
grep -q '"music_enabled": *0' "$settings" || { echo "music not stored as off"; cat "$settings"; exit 1; }
grep -q '"control_scheme": *2' "$settings" || { echo "classic steering not stored"; cat "$settings"; exit 1; }
grep -q '"portrait_mode": *1' "$settings" || { echo "portrait not stored"; cat "$settings"; exit 1; }
grep -q '"_joystickSetting": *0' "$settings" || { echo "the stick side not stored"; cat "$settings"; exit 1; }

DISPLAY=$display xdotool key Escape  # closes the page; quitting presses it again on the menu
quit_game
GAME_SIZE= start_game "$2" "$1" --bots 6 --platform android:32 --consent required=0 --ads fill=0
wait_until "the restart opening in portrait" 30 portrait
echo "after the restart: window $(window_geometry)"
echo "settings kept across a restart"
