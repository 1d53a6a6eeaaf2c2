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

# Share of the pixels of region WxH+X+Y of screenshot NAME, at SCALE, whose hue lies in LOW..HIGH
# (turns) with at least saturation S and lightness L.
hue_share() {  # name region scale low high s l
  "$convert" "$work/$1.png" -crop "$2" +repage -resize "$3" \
    -fx "hue >= $4 && hue <= $5 && saturation > $6 && lightness > $7 && lightness < 0.85" -format "%[fx:mean]" info:
}
magenta() { hue_share "$1" "$2" 50% 0.83 0.93 0.45 0.2; }              # the chosen skin, #B5179E
green() { hue_share "$1" 1280x720+0+0 25% 0.2 0.42 0.25 0.1; }  # the grass floor, about #305F2E

# Waits for the check, then keeps the screenshot it passed on as NAME.
keep_when() {  # name what seconds check...
  local name=$1
  shift
  wait_for "$@"
  cp "$work/now.png" "$work/$name.png"
}
# A match: PLAY, then the player's snake at the centre once the camera has reached it.
snake_at_centre() { more_than "$(magenta now 240x240+520+240)" 0.04; }
match_snake() {  # name what
  click 640 468
  keep_when "$1" "$2" 30 snake_at_centre
}

keep_when menu-before "the main menu" 90 menu_shown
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
preview_before=$(magenta skins-before 355x482+48+106)
preview_dressed() { more_than "$(magenta now 355x482+48+106)" "$(awk -v p="$preview_before" 'BEGIN { print p + 0.015 }')"; }
click 1038 281          # fifth card of the second page's top row: position 16, skin 213
keep_when skins "the large preview in the chosen skin" 30 preview_dressed
preview=$(magenta skins 355x482+48+106)
echo "skins page: magenta share of the preview before $preview_before, after $preview"

DISPLAY=$display xdotool key Escape
sleep 0.5
click 1131 662          # the themes button, left of the skins button
shot themes-before
window_before=$(green themes-before)
grass_shown() { more_than "$(green now)" "$(awk -v w="$window_before" 'BEGIN { print w + 0.05 }')"; }
click 918 347           # the fifth theme, grass, in the middle of the three-by-three grid
keep_when themes "the grass in the window" 30 grass_shown
window=$(green themes)
echo "themes page: green share before $window_before, after $window"
DISPLAY=$display xdotool key Escape
sleep 0.5

settings=$work/data/settings.json
theme_stored() { grep -q '"arena_theme": *4' "$settings" 2>/dev/null; }
wait_until "the theme in the settings file" 30 theme_stored
grep -q '"skin_id": *213' "$settings" || { echo "skin 213 not stored"; cat "$settings"; exit 1; }

grass_menu() { more_than "$(green now)" "$(awk -v g="$green_before" 'BEGIN { print g + 0.2 }')"; }
keep_when menu-after "the menu on grass" 30 grass_menu
green_after=$(green menu-after)
echo "menu floor: green share before $green_before, after $green_after"
match_snake match "the player's snake in the chosen skin"
echo "match: magenta share round the centre $(magenta match 240x240+520+240)"

kill "$game"; wait "$game" || true; game=
start_game "$2" "$1" "${flags[@]}"
keep_when menu-restart "the main menu after the restart" 90 menu_shown
green_restart=$(green menu-restart)
more_than "$green_restart" "$(awk -v g="$green_before" 'BEGIN { print g + 0.2 }')" || { echo "the theme did not survive the restart"; exit 1; }
match_snake match-restart "the chosen skin after the restart"
echo "after the restart: menu green share $green_restart, match magenta share $(magenta match-restart 240x240+520+240)"
echo "skin and theme chosen and kept across a restart"
