#!/usr/bin/env bash
# End to end: the skin and theme pages on the real glimbio in Xvfb. On the skins page: the antenna
# tab, the next arrow twice (wrapping back to the first page), a drag onto the second page and a tap
# on the magenta snake; on the themes page: the grass floor. The choices are in the settings file,
# the menu's floor turns green, a match's snake is magenta, and both survive a restart.
#   skins_themes.sh GLIMBIO WORK_DIR
set -euo pipefail
. "$(dirname "$0")/xvfb_session.sh"
rm -rf "$2/data"
flags=(--bots 6 --platform android:32 --consent required=0 --ads fill=0)
start_game "$2" "$1" "${flags[@]}"
click() { DISPLAY=$display xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.4}"; alive; }
more_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# Share of the pixels of region WxH+X+Y of screenshot NAME, at SCALE, whose hue lies in LOW..HIGH
# (turns) with at least saturation S and lightness L.
hue_share() {  # name region scale low high s l
  "$convert" "$work/$1.png" -crop "$2" +repage -resize "$3" \
    -fx "hue >= $4 && hue <= $5 && saturation > $6 && lightness > $7 && lightness < 0.85" -format "%[fx:mean]" info:
}
magenta() { hue_share "$1" "$2" 50% 0.83 0.93 0.45 0.2; }              # the chosen skin, #B5179E
green() { hue_share "$1" 1280x720+0+0 25% 0.2 0.42 0.25 0.1; }  # the grass floor, about #305F2E

# A match: PLAY, a moment for the camera to reach the player, the player's snake at the centre.
match_snake() {  # name
  click 640 468 1.5
  shot "$1"
  magenta "$1" 240x240+520+240
}

# The menu's green title: under a busy machine the loading screen may show for longer.
wait_for_menu() {  # name
  for _ in $(seq 20); do
    shot "$1"
    more_than "$(hue_share "$1" 600x120+340+60 50% 0.3 0.42 0.45 0.2)" 0.1 && return 0
    sleep 0.5
  done
  echo "the menu did not show"
  exit 1
}

wait_for_menu menu-before
green_before=$(green menu-before)

# 1280x720 shows 600 canvas units across its height: 1.2 pixels a unit, origin at the centre.
click 1222 662          # the skins button, bottom right
click 1157 164          # the antenna tab, last of five: eighteen skins on two pages
click 1015 547 0.8      # next: the second page
click 1015 547 0.8      # next on the last page: back to the first
DISPLAY=$display xdotool mousemove 900 300 mousedown 1
for x in 860 800 720 640 560; do
  DISPLAY=$display xdotool mousemove "$x" 300
  sleep 0.03
done
DISPLAY=$display xdotool mouseup 1
sleep 1
alive
shot skins-before
click 1038 281          # fifth card of the second page's top row: position 16, skin 213
shot skins
preview_before=$(magenta skins-before 355x482+48+106)
preview=$(magenta skins 355x482+48+106)
echo "skins page: magenta share of the preview before $preview_before, after $preview"
more_than "$preview" "$(awk -v p="$preview_before" 'BEGIN { print p + 0.015 }')" || { echo "the large preview does not wear the chosen skin"; exit 1; }

DISPLAY=$display xdotool key Escape
sleep 0.5
click 1131 662          # the themes button, left of the skins button
shot themes-before
click 918 347           # the fifth theme, grass, in the middle of the three-by-three grid
shot themes
window_before=$(green themes-before)
window=$(green themes)
echo "themes page: green share before $window_before, after $window"
more_than "$window" "$(awk -v w="$window_before" 'BEGIN { print w + 0.05 }')" || { echo "the window does not show the grass"; exit 1; }
DISPLAY=$display xdotool key Escape
sleep 0.5

settings=$work/data/settings.json
grep -q '"skin_id": *213' "$settings" || { echo "skin 213 not stored"; cat "$settings"; exit 1; }
grep -q '"arena_theme": *4' "$settings" || { echo "theme 4 not stored"; cat "$settings"; exit 1; }

shot menu-after
green_after=$(green menu-after)
echo "menu floor: green share before $green_before, after $green_after"
more_than "$green_after" "$(awk -v g="$green_before" 'BEGIN { print g + 0.2 }')" || { echo "the menu's floor is not grass"; exit 1; }
snake=$(match_snake match)
echo "match: magenta share round the centre $snake"
more_than "$snake" 0.04 || { echo "the player's snake does not wear the chosen skin"; exit 1; }

kill "$game"; wait "$game" || true; game=
start_game "$2" "$1" "${flags[@]}"
wait_for_menu menu-restart
green_restart=$(green menu-restart)
snake=$(match_snake match-restart)
echo "after the restart: menu green share $green_restart, match magenta share $snake"
more_than "$green_restart" "$(awk -v g="$green_before" 'BEGIN { print g + 0.2 }')" || { echo "the theme did not survive the restart"; exit 1; }
more_than "$snake" 0.04 || { echo "the skin did not survive the restart"; exit 1; }
echo "skin and theme chosen and kept across a restart"
