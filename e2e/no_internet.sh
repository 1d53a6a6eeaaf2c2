#!/usr/bin/env bash
# End to end: losing the internet during a match. The game probes a local connectivity check (a
# small Python server answering HEAD with 204); the server is switched off during the match, the
# no-internet panel covers the screen and the arena stands still behind it; the server comes back,
# RETRY is pressed, and the match goes on from where it stopped.
#   no_internet.sh GLIMBIO WORK_DIR
set -euo pipefail
. "$(dirname "$0")/xvfb_session.sh"
mkdir -p "$2"
check_server=
stop_check() { [ -n "$check_server" ] && kill "$check_server" 2>/dev/null && wait "$check_server" 2>/dev/null || true; check_server=; }
trap 'stop_check; stop_session' EXIT

# Serves 204 with no content to HEAD and GET on PORT (0: any free port, written to the port file).
start_check() {
  rm -f "$2/check.port"
  python3 - "$1" "$2/check.port" <<'PY' >>"$2/check.log" 2>&1 &
import http.server, sys
class Check(http.server.BaseHTTPRequestHandler):
    def do_HEAD(self):
        self.send_response(204)
        self.end_headers()
    do_GET = do_HEAD
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", int(sys.argv[1])), Check)
with open(sys.argv[2], "w") as f:
    f.write(str(server.server_address[1]))
server.serve_forever()
PY
  check_server=$!
  for _ in $(seq 50); do [ -s "$2/check.port" ] && return 0; sleep 0.1; done
  echo "the check server did not start"; exit 1
}

start_check 0 "$2"
port=$(cat "$2/check.port")
CONNECTIVITY_CHECK="http://127.0.0.1:$port/generate_204" \
  start_game "$2" "$1" --bots 0 --platform android:32 --consent required=0 --ads fill=0
log=$work/game.log

# Mean brightness of a region WxH+X+Y of a screenshot, and the number of pixels two shots differ in.
brightness() { "$convert" "$work/$1.png" -crop "$2" +repage -colorspace Gray -format "%[fx:mean]" info:; }
changed() { /usr/bin/compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }
more_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# Share of bright, unsaturated (white text) pixels in a region WxH+X+Y of a screenshot.
white_share() {
  "$convert" "$work/$1.png" -crop "$2" +repage -colorspace HSL -channel B -separate -threshold 85% -format "%[fx:mean]" info:
}
# Waits up to TENTHS tenths of a second for a line of the game's log matching PATTERN.
wait_for_log() {
  for _ in $(seq "$2"); do
    sleep 0.1
    alive
    grep -q "$1" "$log" && return 0
  done
  return 1
}

# PLAY sits 90 canvas units below the centre; a 720-pixel-high window shows 600 units.
DISPLAY=$display xdotool mousemove 640 468 click 1
sleep 1.5
alive
shot playing
before=$(brightness playing 1280x720+0+0)

# Off goes the check: two failed probes (5 s apart) and the panel is up.
stop_check
wait_for_log '\[NoInternet\] Offline' 150 || { echo "the panel never opened"; cat "$log"; exit 1; }
sleep 0.3
shot panel
sleep 1
shot panel_later
covered=$(brightness panel 1280x720+0+0)
title=$(white_share panel 480x70+400+220)
frozen=$(changed panel panel_later)
echo "panel: screen brightness $covered (playing $before), title bright share $title, pixels changed in 1 s: $frozen"
more_than "$before" "$covered" || { echo "the panel does not cover the screen"; exit 1; }
more_than "$title" 0.02 || { echo "no title on the panel"; exit 1; }
[ "$frozen" = 0 ] || { echo "the arena moves behind the panel"; exit 1; }

# The check answers again; RETRY (70 units below the centre) probes at once.
start_check "$port" "$2"
DISPLAY=$display xdotool mousemove 640 444 click 1
wait_for_log '\[NoInternet\] Back online' 40 || { echo "the panel did not close after the retry"; cat "$log"; exit 1; }
sleep 0.5
shot resumed
sleep 0.5
shot resumed_later
moving=$(changed resumed resumed_later)
score=$(white_share resumed 420x50+20+14)
echo "resumed: pixels changed in 0.5 s: $moving, score label bright share $score"
more_than "$moving" 1000 || { echo "the match did not go on"; exit 1; }
more_than "$score" 0.02 || { echo "the HUD is gone: the match did not go on"; exit 1; }
[ "$(grep -c '\[NoInternet\] Offline' "$log")" = 1 ] || { echo "the panel opened again after the retry"; exit 1; }
echo "no-internet panel: shown, held the match, and let it go on after the retry"
