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
  for _ in $(seq 300); do [ -s "$2/check.port" ] && return 0; sleep 0.1; done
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
# Share of bright, unsaturated (white text) pixels in a region WxH+X+Y of a screenshot.
white_share() {
  "$convert" "$work/$1.png" -crop "$2" +repage -colorspace HSL -channel B -separate -threshold 85% -format "%[fx:mean]" info:
}
hud_shown() { more_than "$(white_share now 420x50+20+14)" 0.02; }

# PLAY sits 90 canvas units below the centre; a 720-pixel-high window shows 600 units.
wait_for_menu
DISPLAY=$display xdotool mousemove 640 468 click 1
wait_for "the match's HUD" 60 hud_shown
cp "$work/now.png" "$work/playing.png"
before=$(brightness playing 1280x720+0+0)

# Off goes the check: two failed probes (5 s apart) and the panel is up. Once it has faded in,
# nothing behind it moves.
stop_check
wait_until "the no-internet panel" 60 in_log '\[NoInternet\] Offline'
panel_still() {
  shot panel
  sleep 1
  shot panel_later
  more_than "$(white_share panel 480x70+400+220)" 0.02 && [ "$(changed panel panel_later)" = 0 ]
}
wait_until "the panel's title over a still arena" 30 panel_still
covered=$(brightness panel 1280x720+0+0)
title=$(white_share panel 480x70+400+220)
frozen=$(changed panel panel_later)
echo "panel: screen brightness $covered (playing $before), title bright share $title, pixels changed in 1 s: $frozen"
more_than "$before" "$covered" || { echo "the panel does not cover the screen"; exit 1; }

# The check answers again; RETRY (70 units below the centre) probes at once.
start_check "$port" "$2"
DISPLAY=$display xdotool mousemove 640 444 click 1
wait_until "the panel closing after the retry" 30 in_log '\[NoInternet\] Back online'
match_going_on() {
  shot resumed
  sleep 0.5
  shot resumed_later
  more_than "$(changed resumed resumed_later)" 1000 && more_than "$(white_share resumed 420x50+20+14)" 0.02
}
wait_until "the match going on with its HUD" 30 match_going_on
echo "resumed: pixels changed in 0.5 s: $(changed resumed resumed_later), score label bright share $(white_share resumed 420x50+20+14)"
[ "$(grep -c '\[NoInternet\] Offline' "$log")" = 1 ] || { echo "the panel opened again after the retry"; exit 1; }
echo "no-internet panel: shown, held the match, and let it go on after the retry"
