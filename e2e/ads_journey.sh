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
# One game played already, so that the interstitial is due after the next match; the rate-us
# prompt answered, so that it never covers the menu.
echo '{"__A_A_G_": 1, "rate_us_done": 1}' >"$work_dir/data/settings.json"
# Full-screen adverts at most 5 s apart (a remote switch the loading sequence hands to the ads
# manager), so that the interstitial may follow the rewarded advert.
echo '{"min_seconds_between_fullscreen_ads": "5"}' >"$work_dir/remote.json"
# A phone without the notification prompt (Android 12), so no permission dialog covers the menu.
flags=(--bots 10 --platform android:32 --ads reward=3,close=2 --remote-config "$work_dir/remote.json")
start_game "$work_dir" "$1" "${flags[@]}"

# Share of pixels in a region WxH+X+Y of a screenshot that pass an fx test.
share() { "$convert" "$work/$1.png" -crop "$2" +repage -fx "$3" -format "%[fx:mean]" info:; }
green_share() { share "$1" "$2" "(g>0.7&&r<0.5&&b<0.6)?1:0"; }
yellow_share() { share "$1" "$2" "(r>0.8&&g>0.7&&b<0.5)?1:0"; }
white_share() { share "$1" "$2" "(r>0.85&&g>0.85&&b>0.85)?1:0"; }
lit_share() { share "$1" "$2" "(r+g+b>0.6)?1:0"; }
more_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
click() { DISPLAY=$display xdotool mousemove "$1" "$2" click 1; }
# Whether the game has logged an analytics event whose line holds the text $1 (the queue is
# written as the events happen; nothing uploads it here).
logged() { grep -qF "$1" "$work/data/events/queue.jsonl" 2>/dev/null; }
# How many logged events hold the text $1.
times_logged() { cat "$work/data/events/queue.jsonl" 2>/dev/null | grep -cF "$1" || true; }
# Waits up to $2 seconds until the check "$@" (after the first two words) passes on a new shot,
# shooting as fast as the machine allows: the offers give the player only five seconds.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local until=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$until" ]; do
    alive
    shot now
    if "$@"; then return 0; fi
  done
  echo "never saw: $what"
  exit 1
}
accept_button_shown() { more_than "$(green_share now 180x50+776+611)" 0.5; }
advert_shown() { more_than "$(yellow_share now 58x40+19+19)" 0.03; }
# An offer's watch button on the shot $1, as "X Y U": its centre and the pixels per canvas unit
# of its card (up to 4.5 % more while the button pulses, far less than half a button below). The
# offers are scaled into the free part of the screen and move aside when the square banner comes,
# so the button is found where it is: the largest solid region of the accent green, five times as
# wide as high (320x64 units) and filled but for its label (a green snake never is).
watch_button() {
  "$convert" "$work/$1.png" \
    \( -clone 0 -channel G -separate +channel -threshold 70% \) \
    \( -clone 0 -channel R -separate +channel -negate -threshold 50% \) \
    \( -clone 0 -channel B -separate +channel -negate -threshold 40% \) \
    -delete 0 -compose multiply -flatten \
    -define connected-components:verbose=true -define connected-components:area-threshold=3000 \
    -connected-components 8 null: |
    awk '$NF ~ /255/ {
      split($2, box, /[x+]/)
      w = box[1]; h = box[2]
      if (w > 4.5 * h && w < 5.5 * h && $4 > 0.8 * w * h && $4 > best) {
        best = $4; found = sprintf("%d %d %.3f", box[3] + w / 2, box[4] + h / 2, w / 320)
      }
    } END { if (found) print found; else exit 1 }'
}
# The offer of the placement $1 open for the $2-th time, its watch button on the shot.
offer_shown() {
  [ "$(times_logged "\"placement\":\"$1\",\"action\":\"shown\"")" -ge "$2" ] && watch_button now >/dev/null
}
# Presses the button $2 canvas units below the watch button of the open offer of the placement $1
# until the offer logs the action $3 for the $4-th time. The button is found on a new shot for
# each click: the card may have moved aside since the last one. The offers run for five seconds.
press_on_offer() {
  local event="\"placement\":\"$1\",\"action\":\"$3\"" below=$2 count=$4 until=$((SECONDS + 5)) button x y u
  while [ "$SECONDS" -lt "$until" ]; do
    alive
    shot now
    if button=$(watch_button now); then
      read -r x y u <<<"$button"
      click "$x" "$(awk -v y="$y" -v u="$u" -v d="$below" 'BEGIN { printf "%d", y + d * u }')"
      for _ in $(seq 20); do
        [ "$(times_logged "$event")" -ge "$count" ] && return 0
        sleep 0.1
      done
    fi
  done
  echo "the $1 offer never logged: $3"
  exit 1
}
menu_shown() { more_than "$(green_share now 420x80+420+100)" 0.15; }
banner_shown() { more_than "$(lit_share now 180x24+550+694)" 0.6; }
hud_shown() { more_than "$(white_share now 420x50+20+14)" 0.02; }
# The screens alone cannot tell the full-screen formats, or the HUD from the menu's corner icons:
# the events say which advert went up and that the snake came back.
rewarded_shown() { advert_shown && logged '"ad_format":"rewarded","placement":"revive"'; }
revived() { hud_shown && logged '"name":"revive"'; }
interstitial_shown() { advert_shown && logged '"ad_format":"interstitial","placement":"match_end"'; }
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

# Below the watch button's centre on the offers' cards, in canvas units: the big-snake offer's
# Play Normal, and the continue offer's No Thanks.
play_normal_below=140
no_thanks_below=90

click 640 468  # PLAY: the big-snake offer comes first on a first launch
wait_for "the big-snake offer" 10 offer_shown big_snake 1
press_on_offer big_snake "$play_normal_below" declined 1
wait_for "the match" 10 logged '"name":"match_start"'
steer_into_wall
wait_for "the continue offer" 60 offer_shown revive 1
DISPLAY=$display xdotool mouseup 1
press_on_offer revive 0 accepted 1  # Watch & Revive
wait_for "the rewarded advert" 10 rewarded_shown
sleep 5  # past the 3 s the rewarded advert must run, with room for a loaded machine
click 1236 44
sleep 1
wait_for "the snake back in the match" 10 revived
echo "rewarded advert watched; playing again"

steer_into_wall
wait_for "the second continue offer" 60 offer_shown revive 2
DISPLAY=$display xdotool mouseup 1
press_on_offer revive "$no_thanks_below" declined 1
wait_for "the interstitial after the match" 15 interstitial_shown
sleep 2.5
click 1236 44
wait_for "the menu after the interstitial" 10 menu_shown
echo "interstitial shown and closed"

kill "$game"
wait "$game" 2>/dev/null || true
game=
start_game "$work_dir" "$1" "${flags[@]}"
for _ in $(seq 6); do
  alive
  shot now
  accept_button_shown && { echo "the consent form came back on the second launch"; exit 1; }
  sleep 0.5
done
echo "second launch: no consent form"
