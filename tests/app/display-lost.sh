#!/usr/bin/env bash
# The X server goes away under the running game (it crashed, or the session ended without closing
# its programs): the real program on a private X server of its own, a choice changed with a click,
# then that X server killed. Checks that the game ends by itself and that the choice was saved.
#
# Usage: display-lost.sh PROGRAM
set -euo pipefail
program=$1

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/window-manager.sh"
. "$here/app/game-on-display.sh"
command -v xdotool >/dev/null || { echo "display-lost.sh: xdotool is not installed (make deps)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-display-lost.XXXXXX")
finish() {
    stop_game_on_display KILL
    rm -rf "$work"
}
trap finish EXIT

start_game_on_display "$work" "$program" || exit 1
game=$game_pid
wid=$game_wid
bar=$game_bar
# Sound on: a click on the speaker icon.
xdotool mousemove --window "$wid" 335 $((bar + 29)) click 1
sleep 1

kill -9 "$wm_xvfb_pid"
wait "$wm_xvfb_pid" 2>/dev/null || true
rc=0
for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
    echo "FAIL: the game went on 20 s after its display went away" >&2
    exit 1
fi
wait "$game" || rc=$?
game_pid=
echo "the game ended with code $rc after its display went away; its last messages:"
tail -n 3 "$work/err.txt" | sed 's/^/    /'
if ! grep -q '^Sound=True' "$work/game/Twindle.ini"; then
    echo "FAIL: the choice made in this run was lost:" >&2
    cat "$work/game/Twindle.ini" >&2
    exit 1
fi
if [[ $(grep -c '^\[Game Settings\]' "$work/game/Twindle.ini") != 1 || $(grep -c '=' "$work/game/Twindle.ini") != 6 ]]; then
    echo "FAIL: the settings file is not one section of the five choices and switch scanning:" >&2
    cat "$work/game/Twindle.ini" >&2
    exit 1
fi
echo "the choice made in this run was saved"
