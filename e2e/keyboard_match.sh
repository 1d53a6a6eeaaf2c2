#!/usr/bin/env bash
# End to end: the game played from the keyboard alone, on a fresh data folder, no bots.
#  - a typed name and Enter start PLAY;
#  - holding Up, then Down, moves the player's dot on the minimap up, then down: the heading
#    follows the keys; Up with Space held covers more ground than Up alone: Space boosts;
#  - quitting and starting again brings the typed name back into the field.
#   keyboard_match.sh GLIMBIO WORK_DIR
set -euo pipefail
. "$(dirname "$0")/xvfb_session.sh"
glimbio=$1
rm -rf "$2"
start_game "$2" "$glimbio" --bots 0 --platform android:32 --consent required=0 --ads fill=0

# The player's dot: the only fully white pixels of the minimap (its rim is dimmer; bright yellow
# pellets in the square's corners, outside the round map, are no grey). Prints the dot's centre
# "X Y" in screen pixels of the minimap's square.
dot() {
  shot "$1"
  "$convert" "$work/$1.png" -crop 180x180+1076+516 +repage -fx "r > 0.92 && g > 0.92 && b > 0.92" -trim \
    -format "%[fx:page.x + w / 2] %[fx:page.y + h / 2]" info:
}
moved() {  # before after: prints "dx dy" in pixels, y up
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, p, " "); split(b, q, " "); printf "%.1f %.1f\n", q[1] - p[1], p[2] - q[2] }'
}
hold() {  # seconds keys...
  local seconds=$1
  shift
  DISPLAY=$display xdotool keydown "$@"
  sleep "$seconds"
  DISPLAY=$display xdotool keyup "$@"
}
# Holds KEY until the dot's last step between two looks went more than 2 pixels up (SIGN 1) or
# down (-1): a turn takes longer on a slow machine. Leaves the dot's place in $position.
steer_until() {  # what sign seconds key
  local last dy until=$((SECONDS + $3))
  DISPLAY=$display xdotool keydown "$4"
  last=$(dot steering)
  while :; do
    alive
    position=$(dot steering)
    read -r _ dy <<<"$(moved "$last" "$position")"
    awk -v y="$dy" -v s="$2" 'BEGIN { exit !(y * s > 2) }' && break
    [ "$SECONDS" -lt "$until" ] || { DISPLAY=$display xdotool keyup "$4"; echo "$1"; exit 1; }
    last=$position
  done
  DISPLAY=$display xdotool keyup "$4"
}

# The name field sits 70 canvas units above the centre (1.2 pixels a unit here); typed text is
# white, the placeholder dimmer.
field_text() {
  shot "$1"
  "$convert" "$work/$1.png" -crop 456x70+412+241 +repage -colorspace Gray -threshold 92% -format "%[fx:mean]" info:
}
wait_for_menu
empty_field=$(field_text fresh)
DISPLAY=$display xdotool mousemove 640 276 click 1
DISPLAY=$display xdotool type --delay 40 "Keyboarder"
DISPLAY=$display xdotool key Tab
DISPLAY=$display xdotool key Return
name_stored() { grep -q '"player_name": "Keyboarder"' "$work/data/settings.json" 2>/dev/null; }
wait_until "the name stored" 30 name_stored
hud_shown() { more_than "$("$convert" "$work/now.png" -crop 420x50+20+14 +repage -colorspace Gray -threshold 85% -format "%[fx:mean]" info:)" 0.02; }
wait_for "the match's HUD" 60 hud_shown

# Let the snake eat for a while (a boost costs score), then steer: up until it heads up, then up
# for a while and as long again with Space held (the same course, so only the speed differs),
# then down until it heads down.
sleep 5
steer_until "Up did not move the snake up" 1 30 Up
up=$position
hold 1.5 Up
straight=$(dot straight)
hold 1.5 Up space
boosted=$(dot boosted)
read -r _ uy <<<"$(moved "$up" "$straight")"
read -r _ by <<<"$(moved "$straight" "$boosted")"
echo "minimap dot: heading up at $up, after Up $straight (up $uy), after Up+Space $boosted (up $by)"
awk -v u="$uy" -v b="$by" 'BEGIN { exit !(u > 2 && b > 1.25 * u) }' || { echo "Space did not boost"; exit 1; }
steer_until "Down did not move the snake down" -1 30 Down
echo "minimap dot: heading down at $position"

# The name comes back after a restart (SDL turns the terminating signal into a quit).
kill "$game"
wait "$game" || true
game=
GAME_SIZE=1280x720 start_game "$2" "$glimbio" --bots 0 --platform android:32 --consent required=0 --ads fill=0
wait_for_menu
kept_field=$(field_text restarted)
echo "name field: white share $empty_field before typing, $kept_field after the restart"
awk -v a="$empty_field" -v b="$kept_field" 'BEGIN { exit !(b > a + 0.02) }' || { echo "the name was not kept"; exit 1; }
echo "keyboard match played; name kept"
