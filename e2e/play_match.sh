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
brightness() { "$convert" "$work/$1.png" -colorspace Gray -format "%[fx:mean]" info:; }

wait_for_menu
cp "$work/now.png" "$work/menu.png"
title=$(white_share menu 600x120+340+60)
echo "menu: title region bright share $title"

# The star button (bottom left, beside the settings button) opens the rate-us prompt, which dims
# the menu; Escape answers "later" and closes it, where on the bare menu it would quit.
menu_brightness=$(brightness menu)
dimmed() { more_than "$menu_brightness" "$(awk -v b="$(brightness now)" 'BEGIN { print b * 1.3 }')"; }
DISPLAY=$display xdotool mousemove 149 662 click 1
wait_for "the rate-us prompt dimming the menu" 30 dimmed
cp "$work/now.png" "$work/rate_us.png"
DISPLAY=$display xdotool key Escape
wait_for "the rate-us prompt closing" 30 eval '! dimmed'
cp "$work/now.png" "$work/rate_us_later.png"
echo "rate-us prompt: brightness $(brightness rate_us), menu $menu_brightness, after Escape $(brightness rate_us_later)"

# PLAY sits 90 canvas units below the centre; a 720-pixel-high window shows 600 units. The HUD
# must show (score label, minimap) and the menu be gone; Escape then must change nothing.
hud_shown() { more_than "$(white_share now 420x50+20+14)" 0.02 && more_than "$title" "$(white_share now 600x120+340+60)"; }
DISPLAY=$display xdotool mousemove 640 468 click 1
wait_for "the HUD in place of the menu" 60 hud_shown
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
back_in_menu() { more_than "$(white_share now 600x120+340+60)" "$(awk -v t="$title" 'BEGIN { print t * 0.6 }')"; }
wait_for "the menu after the death screen" 90 back_in_menu
DISPLAY=$display xdotool mouseup 1
echo "match played: back in the menu"
