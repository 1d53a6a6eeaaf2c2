#!/usr/bin/env bash
# End to end: the adverts of a first launch on the real glimbio in Xvfb with xdotool. The consent
# form comes first and is accepted; the bottom banner shows on the menu; a match is played into the
# wall, the continue offer opens and its rewarded advert is watched to the end, and the snake comes
# back; the second death is declined, and back in the menu the interstitial shows and is closed.
# A second launch asks for consent no more.
#   ads_journey.sh GLIMBIO WORK_DIR
set -euo pipefail
. "$(dirname "$0")/xvfb_session.sh"
work_dir=$2
rm -rf "$work_dir/data"
mkdir -p "$work_dir/data"
# One game played already, so that the interstitial is due after the next match.
echo '{"__A_A_G_": 1}' >"$work_dir/data/settings.json"
# Full-screen adverts at most 5 s apart, so that the interstitial may follow the rewarded advert.
echo '{"ads": {"min_seconds_between_fullscreen_ads": 5}}' >"$work_dir/data/services.json"
# A phone without the notification prompt (Android 12), so no permission dialog covers the menu.
flags=(--bots 10 --platform android:32 --ads reward=3,close=2)
start_game "$work_dir" "$1" "${flags[@]}"

green_share() { share "$1" "$2" "(g>0.7&&r<0.5&&b<0.6)?1:0"; }
yellow_share() { share "$1" "$2" "(r>0.8&&g>0.7&&b<0.5)?1:0"; }
white_share() { share "$1" "$2" "(r>0.85&&g>0.85&&b>0.85)?1:0"; }
lit_share() { share "$1" "$2" "(r+g+b>0.6)?1:0"; }
click() { DISPLAY=$display xdotool mousemove "$1" "$2" click 1; }
accept_button_shown() { more_than "$(green_share now 180x50+776+611)" 0.5; }
advert_shown() { more_than "$(yellow_share now 58x40+19+19)" 0.03; }
# The watch button filling its whole rectangle (a green snake crossing it never does).
offer_shown() { more_than "$(green_share now 340x50+470+395)" 0.75; }
banner_shown() { more_than "$(lit_share now 180x24+550+694)" 0.6; }
hud_shown() { more_than "$(white_share now 420x50+20+14)" 0.02; }
steer_into_wall() {
  DISPLAY=$display xdotool mousemove 640 400 mousedown 1
  for x in 600 560 520 480 440; do
    DISPLAY=$display xdotool mousemove "$x" 400
    sleep 0.05
  done
}

wait_for "the consent form" 10 accept_button_shown
click 866 636
sleep 1
wait_for "the menu without the form" 10 menu_shown
accept_button_shown && { echo "the consent form stayed"; exit 1; }
wait_for "the bottom banner on the menu" 10 banner_shown
echo "consent accepted; banner on the menu"

click 640 468  # PLAY: the big-snake offer comes first on a first launch
sleep 1
click 640 528  # Play Normal
sleep 1
steer_into_wall
wait_for "the continue offer" 60 offer_shown
DISPLAY=$display xdotool mouseup 1
click 640 420  # Watch & Revive
wait_for "the rewarded advert" 10 advert_shown
sleep 5  # past the 3 s the rewarded advert must run, with room for a loaded machine
click 1236 44
sleep 1
wait_for "the snake back in the match" 10 hud_shown
echo "rewarded advert watched; playing again"

steer_into_wall
wait_for "the second continue offer" 60 offer_shown
DISPLAY=$display xdotool mouseup 1
click 640 528  # No Thanks
wait_for "the interstitial after the match" 15 advert_shown
sleep 2.5
click 1236 44
wait_for "the menu after the interstitial" 10 menu_shown
echo "interstitial shown and closed"

kill "$game"
wait "$game" 2>/dev/null || true
game=
DISPLAY=$display SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 \
  "$1" --size 1280x720 --seed 7 --data-dir "$work/data" "${flags[@]}" >"$work/game.log" 2>&1 &
game=$!
wait_until "the game's window" 60 window_shown
wait_for_menu
for _ in $(seq 6); do
  alive
  shot now
  accept_button_shown && { echo "the consent form came back on the second launch"; exit 1; }
  sleep 0.5
done
echo "second launch: no consent form"
