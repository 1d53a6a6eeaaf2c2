#!/usr/bin/env bash
# Starts the real game on hostile settings files and with bad flags. Each settings file must let
# the game start (on defaults) and exit cleanly with a message naming the file, the file must be
# kept aside as it was, and a second start must be clean; each bad flag must be refused with a
# message naming it and a non-zero exit, never a crash.
#
#   BadInputs.sh GLIMBIO WORK_DIR
set -uo pipefail
glimbio=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }

# One start of the headless game on the data folder $1; sets rc and leaves its stderr in $work/err.
start() {
  timeout 120 "$glimbio" --headless --seconds 1 --seed 1 --no-timing --data-dir "$1" >/dev/null 2>"$work/err"
  rc=$?
}

# Each maker writes the hostile settings.json into the folder it is given.
nested() { { printf '{"best_score": 5, "k": '; repeat '[' 100000; repeat ']' 100000; printf '}'; } >"$1/settings.json"; }
huge() { { printf '{"k": "'; repeat x 2000000; printf '"}'; } >"$1/settings.json"; }
fifo() { mkfifo "$1/settings.json"; }
zeros() { ln -s /dev/zero "$1/settings.json"; }
noise() { ln -s /dev/urandom "$1/settings.json"; }
folder() { mkdir "$1/settings.json" && echo keep >"$1/settings.json/inside"; }
loop() { ln -s settings.json "$1/settings.json"; }
not_a_number() { printf '{"best_score": NaN}' >"$1/settings.json"; }
beyond_reals() { printf '{"best_score": 12, "x": 1e400}' >"$1/settings.json"; }
bad_utf8() { printf '{"GlimbIO_RivalName": "\xff\xfe", "best_score": 3}' >"$1/settings.json"; }
bad_byte() { printf '{"best_score": 3, \xff}' >"$1/settings.json"; }
wrong_types() { printf '{"best_score": "many", "skin_id": [1], "portrait_mode": true, "arena_theme": null}' >"$1/settings.json"; }
beyond_int() { printf '{"__A_A_G_": 2147483648, "best_score": -9223372036854775809}' >"$1/settings.json"; }

for maker in nested huge fifo zeros noise folder loop not_a_number beyond_reals bad_utf8 bad_byte wrong_types beyond_int; do
  data="$work/$maker"
  mkdir -p "$data"
  "$maker" "$data"
  [ -f "$data/settings.json" ] && [ ! -L "$data/settings.json" ] && cp "$data/settings.json" "$work/$maker.original"
  start "$data"
  [ "$rc" -eq 0 ] || fail "$maker: the game exited with $rc: $(head -c 2000 "$work/err")"
  grep -q "\[Settings\] .*$data/settings.json" "$work/err" || fail "$maker: no message naming the file: $(head -c 2000 "$work/err")"
  [ "$(wc -c <"$work/err")" -lt 4000 ] || fail "$maker: the messages are $(wc -c <"$work/err") bytes long"
  aside=()
  for entry in "$data"/settings.json.corrupt-*; do
    if [ -e "$entry" ] || [ -L "$entry" ]; then aside+=("$entry"); fi
  done
  if [ ${#aside[@]} -ne 1 ]; then
    fail "$maker: expected one file kept aside, found ${#aside[@]}"
  elif [ -f "$work/$maker.original" ]; then
    cmp -s "$work/$maker.original" "${aside[0]}" || fail "$maker: the file kept aside differs from the original"
  fi
  case $maker in
    fifo) [ -p "${aside[0]}" ] || fail "fifo: not kept aside as a FIFO" ;;
    zeros) [ "$(readlink "${aside[0]}")" = /dev/zero ] || fail "zeros: the link kept aside points elsewhere" ;;
    folder) [ "$(cat "${aside[0]}/inside" 2>/dev/null)" = keep ] || fail "folder: its contents were not kept" ;;
  esac
  start "$data"
  [ "$rc" -eq 0 ] || fail "$maker: the second start exited with $rc"
  if grep -q "\[Settings\]" "$work/err"; then fail "$maker: the second start was not clean: $(head -c 2000 "$work/err")"; fi
done

# The largest integers are settings like any other: they load and nothing is reported or moved.
data="$work/maximum_integers"
mkdir -p "$data"
printf '{"__A_A_G_": 2147483647, "best_score": 2147483647, "GlimbIO_SkillLives": 2147483647, "interstitial_next_at": -2147483648}' >"$data/settings.json"
start "$data"
[ "$rc" -eq 0 ] || fail "maximum_integers: the game exited with $rc"
if grep -q "\[Settings\]" "$work/err"; then fail "maximum_integers: $(head -c 2000 "$work/err")"; fi

# A folder the settings cannot be saved in: one clear line at start-up, then the game runs.
unwritable="$work/blocker/data"
touch "$work/blocker"
start "$unwritable"
[ "$rc" -eq 0 ] || fail "unwritable folder: the game exited with $rc"
[ "$(grep -c "\[Settings\] settings will not be kept: $unwritable: " "$work/err")" -eq 1 ] ||
  fail "unwritable folder: expected one warning: $(head -c 2000 "$work/err")"

# A read-only folder (root writes into any, so only for others).
if [ "$(id -u)" -ne 0 ]; then
  data="$work/read_only"
  mkdir -p "$data"
  printf '{"best_score": 7}' >"$data/settings.json"
  chmod 555 "$data"
  start "$data"
  [ "$rc" -eq 0 ] || fail "read-only folder: the game exited with $rc"
  [ "$(grep -c "\[Settings\] settings will not be kept: $data: " "$work/err")" -eq 1 ] ||
    fail "read-only folder: expected one warning: $(head -c 2000 "$work/err")"
  chmod 755 "$data"
fi

# Bad flags: "flag value" pairs, each refused with a message that names the flag.
bad_flags=(
  "--seconds 1e308" "--seconds 1.6e17" "--seconds nan" "--seconds inf" "--seconds 0" "--seconds -1" "--seconds 0x10"
  "--size 4294967456x720" "--size 1280x720junk" "--size 1280x720x5" "--size 100x100" "--size x720" "--size 1280x"
  "--seed 18446744073709551616" "--seed -1" "--seed 12abc" "--seed 0x10"
  "--safe-area 2147483647,0,2147483647,0" "--safe-area 1,2,3" "--safe-area -1,0,0,0"
  "--bots 121" "--bots 1e9" "--dpi nan" "--dpi 1e400" "--frames 0"
)
for pair in "${bad_flags[@]}"; do
  read -r flag value <<<"$pair"
  timeout 60 "$glimbio" --headless --data-dir "$work/flags" "$flag" "$value" >/dev/null 2>"$work/err"
  rc=$?
  if [ "$rc" -eq 0 ] || [ "$rc" -ge 124 ]; then fail "$pair: exited with $rc"; fi
  grep -q -- "$flag" "$work/err" || fail "$pair: the message does not name the flag: $(head -c 500 "$work/err")"
done

# The largest seed is a seed like any other.
timeout 60 "$glimbio" --headless --seconds 1 --seed 18446744073709551615 --data-dir "$work/flags" >/dev/null 2>"$work/err" ||
  fail "--seed 18446744073709551615 refused: $(head -c 500 "$work/err")"

# A screenshot that cannot be written is a failure, not a success.
if SDL_VIDEODRIVER=dummy timeout 120 "$glimbio" --screenshot /dev/full --frames 1 --data-dir "$work/flags" >/dev/null 2>"$work/err"; then
  fail "--screenshot /dev/full reported success"
fi
grep -q "/dev/full" "$work/err" || fail "--screenshot /dev/full: no message naming the file"

[ "$failures" -eq 0 ] && echo "all bad inputs survived" || echo "$failures failures"
[ "$failures" -eq 0 ]
