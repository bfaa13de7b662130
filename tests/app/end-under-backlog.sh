#!/usr/bin/env bash
# A child hammering the board at the slowest speed, then the desktop or the player ends the game:
# the real program on a private X server (its own display, picked by Xvfb) with a window manager,
# the speed bar set to 1900 ms, a backlog of clicks on the tiles, then the end request. Checks that
# the game ends within LIMIT seconds with code 0 and that the choice changed in this run was saved,
# and prints how long the end took.
#
# Usage: end-under-backlog.sh PROGRAM WAY [CLICKS] [SECONDS-BETWEEN-CLICKS] [LIMIT]
#   WAY: logout (SIGTERM), hangup (SIGHUP), ctrl-c (SIGINT; a background job started by a script
#   ignores it from the start, and so does the game then), close-box (the window manager's close
#   request) or quit-key (Ctrl+Q, the shortcut of Quit Playing, typed on the keyboard)
set -euo pipefail
program=$1
way=$2
clicks=${3:-60}
gap=${4:-0.02}
limit=${5:-10}

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/window-manager.sh"
. "$here/app/game-on-display.sh"
. "$here/process-end.sh"
for tool in xdotool wmctrl; do
    command -v "$tool" >/dev/null || { echo "end-under-backlog.sh: $tool is not installed (make deps)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-backlog.XXXXXX")
finish() {
    stop_game_on_display TERM
    rm -rf "$work"
}
trap finish EXIT

start_game_on_display "$work" "$program" || exit 1
game=$game_pid
wid=$game_wid
bar=$game_bar
at() { echo mousemove --window "$wid" "$1" $((bar + $2)); }

# Sound on (the speaker icon), then the speed bar's left arrow until the slowest speed.
xdotool $(at 335 29) click 1 sleep 0.2
xdotool $(at 307 438) click --repeat 18 --delay 40 1
sleep 0.3
# The backlog: clicks on the twelve tiles of Level One in turn, each row of four 71 pixels apart.
chain=()
for ((i = 0; i < clicks; i++)); do
    t=$((i % 12))
    chain+=($(at $((131 + 71 * (t % 4) + 36)) $((173 + 71 * (t / 4) + 36))) click 1 sleep "$gap")
done
xdotool "${chain[@]}"
# By now the game works through the clicks that came during its first pauses, one pause per pair.
sleep 4

start=$(end_clock)
case $way in
logout) kill -TERM "$game" ;;
hangup) kill -HUP "$game" ;;
ctrl-c) kill -INT "$game" ;;
close-box) wmctrl -i -c "$wid" ;;
quit-key) xdotool key ctrl+q ;;
*) echo "unknown way to end: $way" >&2; exit 2 ;;
esac
wait_for_end "$game" $((limit + 120)) "$start" || echo "the game had not ended $((limit + 120)) s after the request ($way)" >&2
rc=$end_code took=$end_took
printf 'ended %s s after the request (%s) under a backlog of %d clicks at the slowest speed, code %d\n' "$took" "$way" "$clicks" "$rc"
status=0
if awk -v t="$took" -v l="$limit" 'BEGIN { exit !(t > l) }'; then echo "FAIL: the end took longer than $limit s" >&2; status=1; fi
if ((rc != 0)); then echo "FAIL: the game ended with code $rc" >&2; tail -n 5 "$work/err.txt" >&2; status=1; fi
if ! grep -q '^Sound=True' "$work/game/Twindle.ini"; then
    echo "FAIL: the choice made in this run was not saved:" >&2
    cat "$work/game/Twindle.ini" >&2
    status=1
fi
exit $status
