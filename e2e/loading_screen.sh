#!/usr/bin/env bash
# End to end: the loading screen of the real glimbio in Xvfb. The services are made slow (the
# service start answers after 2 s) so the loading screen stays up; a screenshot must show the
# logo's coloured snake, its title and the progress bar on its way, and the main menu must follow.
#   loading_screen.sh GLIMBIO WORK_DIR
set -euo pipefail
. "$(dirname "$0")/xvfb_session.sh"
mkdir -p "$2/data"
echo '{"services": {"latency_seconds": 2}}' > "$2/data/services.json"
start_game "$2" "$1" --bots 10 --platform android:32 --consent required=0 --ads fill=0

# Share of pixels of a region WxH+X+Y that are bright and unsaturated (white text), or saturated.
white_share() {
  "$convert" "$work/$1.png" -crop "$2" +repage -colorspace HSL -channel B -separate -threshold 85% -format "%[fx:mean]" info:
}
colour_share() {
  "$convert" "$work/$1.png" -crop "$2" +repage -colorspace HSL -channel G -separate -threshold 50% -format "%[fx:mean]" info:
}
bar_region=504x22+388+457
# The bar's green fill: at 0 % (or before the first frame) the region holds none of it.
bar_moved() { more_than "$(share now "$bar_region" "(g>0.7&&r<0.5&&b<0.6)?1:0")" 0.02; }

# Until the scene is built the window is black; the bar starts empty and fills with the steps.
wait_for "the loading screen's bar moving" 60 bar_moved
cp "$work/now.png" "$work/loading.png"
snake=$(colour_share loading 560x140+360+130)
title=$(white_share loading 600x90+340+290)
echo "loading: logo snake colour share $snake, title bright share $title"
more_than "$snake" 0.05 || { echo "no logo snake on the loading screen"; exit 1; }
more_than "$title" 0.02 || { echo "no title on the loading screen"; exit 1; }
bar=$("$convert" "$work/loading.png" -crop "$bar_region" +repage -format "%[fx:standard_deviation]" info:)
echo "loading: progress bar region variation $bar"
more_than "$bar" 0.02 || { echo "no progress bar on the loading screen"; exit 1; }

wait_for_menu
echo "loading screen shown, then the menu"
