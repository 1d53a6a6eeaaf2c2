#!/usr/bin/env bash
# End to end: the real glimbio in a real X server (Xvfb). Takes a screenshot of the running arena
# with ImageMagick and checks what must be there: the arena floor, no black frame, and snakes of
# several distinct colours.
#   arena_window.sh GLIMBIO WORK_DIR
set -euo pipefail
. "$(dirname "$0")/xvfb_session.sh"
start_game "$2" "$1" --autopilot --bots 120

# Snake colours: eroding by a disc wider than any pellet removes the pellets and keeps the middle of
# every body; then count the saturated hues (12 bins of 30 degrees) that cover a body's worth of
# pixels at quarter size.
snake_hues() {
  "$convert" "$1" -morphology Erode Disk:10 -resize 25% txt:- | awk '
    function byte(hh) { return ((index("0123456789abcdef", tolower(substr(hh, 1, 1))) - 1) * 16 + index("0123456789abcdef", tolower(substr(hh, 2, 1))) - 1) / 255 }
    NR > 1 {
      i = index($0, "#"); if (i == 0) next
      hex = substr($0, i + 1, 6)
      r = byte(substr(hex, 1, 2)); g = byte(substr(hex, 3, 2)); b = byte(substr(hex, 5, 2))
      max = r; if (g > max) max = g; if (b > max) max = b
      min = r; if (g < min) min = g; if (b < min) min = b
      if (max < 0.3 || max - min < 0.35 * max) next
      d = max - min
      if (max == r) h = 60 * ((g - b) / d); else if (max == g) h = 60 * ((b - r) / d) + 120; else h = 60 * ((r - g) / d) + 240
      if (h < 0) h += 360
      bins[int(h / 30)]++
    }
    END { n = 0; for (k in bins) if (bins[k] >= 20) n++; print n }'
}

# The first frames may come late on a busy machine; once the floor shows, every frame must show it.
floor_shown() { more_than "$("$convert" "$work/now.png" -colorspace Gray -format "%[fx:mean]" info:)" 0.03; }
wait_for "the arena's floor" 60 floor_shown

# Bots wander in and out of view, so look a few times.
best=0
for shot in 1 2 3 4 5 6; do
  shot "arena-$shot"
  mean=$("$convert" "$work/arena-$shot.png" -colorspace Gray -format "%[fx:mean]" info:)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.03) }' || { echo "frame $shot is black (mean $mean)"; exit 1; }
  hues=$(snake_hues "$work/arena-$shot.png")
  echo "frame $shot: mean brightness $mean, snake colours $hues"
  [ "$hues" -gt "$best" ] && best=$hues
  [ "$best" -ge 2 ] && break
  sleep 1
done
[ "$best" -ge 2 ] || { echo "expected snakes of several colours"; exit 1; }
alive
echo "arena window ok"
