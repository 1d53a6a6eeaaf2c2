#!/usr/bin/env bash
# End to end: plays one match on the real glimbio in Xvfb with xdotool. Clicks PLAY on the main
# menu, checks that the HUD (score label, minimap) replaced the menu, steers with the mouse into
# the wall and checks that the death screen runs out into the main menu again. Escape during the
# match is the back key, which does nothing while playing. Before the match, the menu's star button
# opens the rate-us prompt and the back key closes it.
#   play_match.sh GLIMBIO WORK_DIR
set -euo pipefail
. "$(dirname "$0")/xvfb_session.sh"
# A phone without the notification permission (Android 12): no permission dialog covers the menu
# after the first match; no consent form and no adverts in the way of the clicks.
# The rate-us prompt, due after three games of earlier runs in this folder, answered for good.
mkdir -p "$2/data"
echo '{"rate_us_done": 1}' >"$2/data/settings.json"
start_game "$2" "$1" --bots 10 --platform android:32 --consent required=0 --ads fill=0
# Share of bright, unsaturated (white text) pixels in a region WxH+X+Y of a screenshot.
white_share() {
  "$convert" "$work/$1.png" -crop "$2" +repage -colorspace HSL -channel B -separate -threshold 85% \
    -format "%[fx:mean]" info:
}
more_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

shot menu
title=$(white_share menu 600x120+340+60)
echo "menu: title region bright share $title"

# The star button (bottom left, beside the settings button) opens the rate-us prompt, which dims
# the menu; Escape answers "later" and closes it, where on the bare menu it would quit.
brightness() { "$convert" "$work/$1.png" -colorspace Gray -format "%[fx:mean]" info:; }
DISPLAY=$display xdotool mousemove 149 662 click 1
sleep 0.8
shot rate_us
DISPLAY=$display xdotool key Escape
sleep 0.8
alive
shot rate_us_later
echo "rate-us prompt: brightness $(brightness rate_us), menu $(brightness menu), after Escape $(brightness rate_us_later)"
more_than "$(brightness menu)" "$(awk -v b="$(brightness rate_us)" 'BEGIN { print b * 1.3 }')" || { echo "the rate-us prompt did not dim the menu"; exit 1; }
more_than "$(brightness rate_us_later)" "$(awk -v b="$(brightness rate_us)" 'BEGIN { print b * 1.3 }')" || { echo "the rate-us prompt did not close"; exit 1; }

# PLAY sits 90 canvas units below the centre; a 720-pixel-high window shows 600 units.
DISPLAY=$display xdotool mousemove 640 468 click 1
sleep 1.5
alive
DISPLAY=$display xdotool key Escape
sleep 0.5
alive
shot hud
score=$(white_share hud 420x50+20+14)
menu_title=$(white_share hud 600x120+340+60)
minimap=$("$convert" "$work/hud.png" -crop 180x180+1076+516 +repage -format "%[fx:standard_deviation]" info:)
echo "hud: score label bright share $score, title region $menu_title, minimap variation $minimap"
more_than "$score" 0.02 || { echo "no score label in the HUD"; exit 1; }
more_than "$title" "$menu_title" || { echo "the menu did not fade out"; exit 1; }
more_than "$minimap" 0.03 || { echo "no minimap"; exit 1; }

# Steer hard left with the stick until the wall, then wait out the death screen.
DISPLAY=$display xdotool mousemove 640 400 mousedown 1
for x in 600 560 520 480 440; do
  DISPLAY=$display xdotool mousemove "$x" 400
  sleep 0.05
done
back_in_menu=0
for _ in $(seq 60); do
  sleep 1
  alive
  shot after
  now=$(white_share after 600x120+340+60)
  if more_than "$now" "$(awk -v t="$title" 'BEGIN { print t * 0.6 }')"; then back_in_menu=1; break; fi
done
DISPLAY=$display xdotool mouseup 1
[ "$back_in_menu" = 1 ] || { echo "never came back to the menu"; exit 1; }
echo "match played: back in the menu"
