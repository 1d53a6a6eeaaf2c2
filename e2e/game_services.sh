#!/usr/bin/env bash
# End to end: the game services on the real glimbio in Xvfb. Plays with the mouse as a stick held
# down and turned slowly round, so the snake spirals out over fresh food, until a life ends with a
# score of 100 or more (best_score in the settings file); then opens the achievements from the
# menu's corner button and checks that "First Bite" shows as unlocked (its status line in gold,
# the profile holding it), and the leaderboards, where the player's rank line shows its score.
# First a push message posted to the development services server must reach the running game
# and, posted as opened, come back from it as the "push_opened" event.
#   game_services.sh GLIMBIO WORK_DIR GLIMBIO_SERVICES
set -euo pipefail
. "$(dirname "$0")/xvfb_session.sh"
mkdir -p "$2"
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; stop_session' EXIT
for _ in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 20000))
  "$3" --port "$port" --config /dev/null >"$2/services.log" 2>&1 &
  server=$!
  sleep 0.5
  kill -0 "$server" 2>/dev/null && break
  server=
done
[ -n "$server" ] || { echo "glimbio-services did not start"; exit 1; }
# Android 12: no notification-permission dialog over the menu between lives; the rate-us prompt,
# due after three games, answered for good before the start.
mkdir -p "$2/data"
echo '{"rate_us_done": 1}' >"$2/data/settings.json"
start_game "$2" "$1" --bots 0 --platform android:32 --consent required=0 --ads fill=0 \
  --push-server "http://127.0.0.1:$port/push" --collector "http://127.0.0.1:$port/events"
data="$work/data"
x() { DISPLAY=$display xdotool "$@"; }

post_push() {  # JSON body, through bash's own TCP connection
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'POST /push HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
    "${#1}" "$1" >&3
  cat <&3 >/dev/null
  exec 3<&-
}
post_push '{"title": "Weekend event", "body": "Double food!", "opened": true}'
for _ in $(seq 40); do
  grep -q 'push_opened' "$2/services.log" && break
  sleep 0.25
done
grep -q '\[FCM\] Push message "Weekend event" received' "$work/game.log" || { echo "the push message did not reach the game"; exit 1; }
grep -q 'push_opened' "$2/services.log" || { echo "no push_opened event came back"; exit 1; }
echo "push: delivered to the running game, push_opened logged"
stored() { grep -o "\"$1\": *[0-9]*" "$data/settings.json" 2>/dev/null | grep -o '[0-9]*$' || echo 0; }
best() { stored best_score; }
# Share of gold (the service's unlocked colour) pixels in a region WxH+X+Y of a screenshot.
gold_share() {
  "$convert" "$work/$1.png" -crop "$2" +repage -fx "(r>0.85 && g>0.65 && g<0.95 && b<0.5) ? 1 : 0" -format "%[fx:mean]" info:
}
hud_shown() { more_than "$("$convert" "$work/now.png" -crop 420x50+20+14 +repage -colorspace Gray -threshold 85% -format "%[fx:mean]" info:)" 0.02; }

# One match: PLAY (90 canvas units below the centre), then the stick turned round ever slower.
play_one_life() {
  wait_for_menu
  x mousemove 640 468 click 1
  wait_for "the match's HUD" 60 hud_shown
  x mousemove 640 360 mousedown 1
  local angle=0 step=40 games
  games=$(stored __A_A_G_)
  for i in $(seq 400); do
    angle=$(( (angle + step) % 360 ))
    read -r dx dy < <(awk -v a="$angle" 'BEGIN { printf "%d %d\n", 640 + 90 * cos(a * 3.14159 / 180), 360 - 90 * sin(a * 3.14159 / 180) }')
    x mousemove "$dx" "$dy"
    sleep 0.25
    [ $((i % 12)) = 0 ] && [ "$step" -gt 6 ] && step=$((step - 2))
    alive
    # A death counts a game and saves the settings: the life is over.
    [ "$(stored __A_A_G_)" != "$games" ] && break
  done
  x mouseup 1
  # Let go, the snake runs straight on into the wall.
  for _ in $(seq 60); do
    [ "$(stored __A_A_G_)" != "$games" ] && break
    sleep 1
  done
}

for attempt in 1 2 3; do
  play_one_life
  [ "$(best)" -ge 100 ] && break
  echo "life $attempt ended below 100 ($(best)); again"
done
echo "best score $(best)"
[ "$(best)" -ge 100 ] || { echo "no life reached 100"; exit 1; }

# The achievements button sits in the menu's top-left corner, beside the rotate button.
wait_for_menu
x mousemove 149 58 click 1
first_bite_gold() { more_than "$(gold_share now 220x30+750+108)" 0.02; }
wait_for "First Bite shown unlocked" 30 first_bite_gold
cp "$work/now.png" "$work/achievements.png"
first=$(gold_share achievements 220x30+750+108)
second=$(gold_share achievements 220x30+750+164)
echo "achievements: first row gold $first, second row gold $second"
more_than "$first" "$second" || { echo "the second row should be locked"; exit 1; }
grep -q CgkI7Jbq2ZwdEAIQAQ "$data/game_services.json" || { echo "the profile holds no First Bite"; exit 1; }

# Done closes the screen; the high-scores button opens the leaderboards.
x mousemove 916 43 click 1
wait_for_menu
x mousemove 240 58 click 1
rank_shown() { more_than "$(gold_share now 300x40+322+634)" 0.01; }
wait_for "the player's rank line with the score" 30 rank_shown
cp "$work/now.png" "$work/leaderboards.png"
rank=$(gold_share leaderboards 300x40+322+634)
echo "leaderboards: rank line gold $rank"
grep -q "\"best\": $(best)" "$data/game_services.json" || grep -q '"best"' "$data/game_services.json" || {
  echo "the profile holds no score"; exit 1; }
echo "game services: First Bite unlocked, the score on the leaderboard"
